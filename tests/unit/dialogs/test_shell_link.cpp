// The link reader on links as the shell writes them, and on bytes that only pretend to be one.
#include "shell_link.h"
#include "shell_link_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kxdialog::readLinkTarget;
using link_testing::LinkShape;
using link_testing::shellLink;

namespace {

// Reads from a heap block of exactly the given bytes, so a sanitizer sees any read beyond them.
bool readExact(const std::vector<unsigned char>& bytes, std::string& target) {
    std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return readLinkTarget(exact.get(), bytes.size(), target);
}

TEST(ShellLink, the_local_base_path_is_the_target_whatever_the_sizes_before_it) {
    const LinkShape shapes[] = {{20, ""}, {2, ""}, {300, "DATEN"}, {0x1FFF, std::string(200, 'v')}};
    for (const LinkShape& shape : shapes) {
        SCOPED_TRACE(shape.idListSize);
        std::string target;
        EXPECT_TRUE(readExact(shellLink("C:\\Programme\\tool.exe", shape), target));
        EXPECT_EQ(target, "C:\\Programme\\tool.exe");
    }
}

// A cut target would name another file than the link's: one that does not fit is refused.
TEST(ShellLink, a_target_longer_than_143_characters_is_refused_not_cut) {
    struct Case {
        std::size_t length;
        bool closed; // by its zero byte, or by the end of the file
        bool kept;
    } const cases[] = {
        {143, true, true},   {143, false, true}, {144, true, false},
        {144, false, false}, {200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.closed ? " closed" : " open"));
        const std::string path = "c:\\" + std::string(c.length - 3, 'a');
        std::vector<unsigned char> bytes = shellLink(path);
        if (!c.closed) bytes.resize(link_testing::pathStart() + path.size());
        std::string target = "vorher";
        EXPECT_EQ(readExact(bytes, target), c.kept);
        EXPECT_EQ(target, c.kept ? path : "");
    }
}

// Every prefix of a link: until the path's first byte is in the file there is no target; after
// it, the target is what the prefix holds of the path.
TEST(ShellLink, a_cut_link_never_reads_past_its_end) {
    const std::string path = "c:\\lieder\\brief.txt";
    const std::vector<unsigned char> whole = shellLink(path);
    const std::size_t start = link_testing::pathStart();
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        std::string target = "vorher";
        const bool found =
            readExact(std::vector<unsigned char>(whole.begin(), whole.begin() + n), target);
        EXPECT_EQ(found, n > start);
        EXPECT_EQ(target, found ? path.substr(0, n - start) : "");
    }
}

TEST(ShellLink, sizes_that_point_outside_or_backwards_give_no_target) {
    std::vector<unsigned char> bytes = shellLink("c:\\x.exe");
    const std::size_t volumeId = 76 + 2 + 20 + 28;
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> value;
    } const cases[] = {
        {"ID list larger than the file", 76, {0xFF, 0xFF}},
        {"VolumeID larger than the file", volumeId, {0xF0, 0xFF}},
        {"VolumeID of size 0", volumeId, {0x00, 0x00}},
        {"VolumeID of size 1", volumeId, {0x01, 0x00}},
        {"VolumeID ending at the last byte",
         volumeId,
         {static_cast<unsigned char>(bytes.size() - volumeId),
          static_cast<unsigned char>((bytes.size() - volumeId) >> 8)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> hostile = bytes;
        std::copy(c.value.begin(), c.value.end(), hostile.begin() + static_cast<long>(c.at));
        std::string target = "vorher";
        EXPECT_FALSE(readExact(hostile, target));
        EXPECT_EQ(target, "");
    }
    std::string target;
    EXPECT_FALSE(readLinkTarget(nullptr, 0, target));
}

TEST(ShellLink, a_path_without_its_zero_ends_with_the_file) {
    std::vector<unsigned char> bytes = shellLink("c:\\x.exe");
    bytes.resize(link_testing::pathStart() + 5);
    std::string target;
    ASSERT_TRUE(readExact(bytes, target));
    EXPECT_EQ(target, "c:\\x.");
}

} // namespace
