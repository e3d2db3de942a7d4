// The settings file's bytes read into and written from a plain list of entries.
#include "entries.h"
#include "settings_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace orvgs;

namespace {

std::vector<unsigned char> bytesOf(std::FILE* f) {
    std::rewind(f);
    std::vector<unsigned char> out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

std::FILE* fileWith(const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

} // namespace

TEST(SettingsRecords, only_the_chosen_kinds_are_written_and_counted_and_read_back_in_list_order) {
    const EntryChain list{entry(kindChannel, {{0, 3}, {1, -2}}), entry(kindChorus, {{15, 300}}),
                          entry(kindChannel + 1, {{0, 7}})};
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(writeSettingsRecords(f, list.head(), 0x21)); // kinds 100 and 105
    const auto bytes = bytesOf(f);
    ASSERT_EQ(bytes.size(), 4u + 2 * 34u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{'K', 'X', 2, 0, 100, 0, 3, 0}));
    EXPECT_EQ(bytes[8], 0xFE); // -2, little-endian
    EXPECT_EQ(bytes[9], 0xFF);

    std::rewind(f);
    std::vector<SettingEntry> read;
    ASSERT_TRUE(readSettingsRecords(f, &read));
    std::fclose(f);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].kind, kindChannel);
    EXPECT_EQ(read[0].values[1], -2);
    EXPECT_EQ(read[1].kind, kindChorus);
    EXPECT_EQ(read[1].values[15], 300);
}

TEST(SettingsRecords, a_file_without_the_mark_is_refused_and_a_cut_file_gives_its_whole_records) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool ours;
        std::size_t records;
    };
    std::vector<unsigned char> oneAndAHalf = {'K', 'X', 2, 0};
    oneAndAHalf.resize(4 + 34 + 17, 0);
    oneAndAHalf[4] = 101;
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"other mark", {'K', 'Y', 0, 0}, false, 0},
        {"mark only", {'K', 'X'}, true, 0},
        {"count beyond the records", oneAndAHalf, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* f = fileWith(c.bytes);
        std::vector<SettingEntry> read;
        EXPECT_EQ(readSettingsRecords(f, &read), c.ours);
        std::fclose(f);
        EXPECT_EQ(read.size(), c.records);
    }
}

TEST(SettingsRecords, kinds_outside_the_six_are_never_in_a_selection) {
    const struct {
        int kind;
        std::uint8_t kinds;
        bool in;
    } cases[] = {{kindChannel, 0x01, true},
                 {kindChorus, 0x20, true},
                 {kindChorus, 0x1F, false},
                 {kindChannel - 1, 0xFF, false},
                 {kindChorus + 1, 0xFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(kindInSelection(c.kind, c.kinds), c.in);
    }
}
