// A list box fixture with a private folder for the files a test reads and writes.
#pragma once

#include "editor_state.h"
#include "list_box_fixture.h"

#include <win/testing.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using FileBytes = std::vector<std::uint8_t>;

class FileFixture : public orvialst::ListBoxFixture {
  protected:
    void SetUp() override {
        orvialst::ListBoxFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("orvial-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        orvialst::editor.kindFilter = orvgs::allKinds;
    }
    void TearDown() override {
        EXPECT_TRUE(boxes.unexpected().empty())
            << "unexpected box: " << boxes.unexpected().front().text;
        EXPECT_EQ(boxes.pending(), 0) << "a box that was expected never came";
        orvialst::ListBoxFixture::TearDown();
        std::filesystem::remove_all(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void useFile(const std::string& name) {
        std::strcpy(orvialst::editor.filePath, path(name).c_str());
    }

    static FileBytes readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return FileBytes(std::istreambuf_iterator<char>(in), {});
    }
    static void writeFile(const std::string& p, const FileBytes& bytes) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Every file in the folder, so a test can see that no temporary file was left behind.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        return out;
    }

    // Runs write() with files limited to maxBytes, as a full disk would stop it part-way.
    template <typename Write> static auto withFileSizeLimit(rlim_t maxBytes, Write write) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the test
        rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = maxBytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto result = write();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return result;
    }

    win::testing::BoxScript boxes;
    std::filesystem::path folder;
};

// The settings file bytes of a record: kind and sixteen slots, little-endian.
inline void appendRecord(FileBytes& out, int kind, const std::int16_t (&values)[16]) {
    auto word = [&out](int v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    word(kind);
    for (std::int16_t v : values)
        word(v);
}
