// Program-start tests: a win.ini and a folder of their own, and the recording program's reports.
#pragma once

#include "core/config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace exec_testing {

namespace fs = std::filesystem;

// What the recording program wrote: its arguments in order and its other lines by key.
struct Record {
    std::vector<std::string> args;
    std::map<std::string, std::string> facts;
};

// A fresh folder, a win.ini in it that the test writes, and ORVIAL_RECORD_FILE pointing into it.
class ExecFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("orvexec-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "config" / "orvial");
        recordFile = root / "record.txt";
        ::setenv("ORVIAL_RECORD_FILE", recordFile.c_str(), 1);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig = old ? old : "";
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        writeIni("");
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        home = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(home);
        ::setenv("PATH", savedPath.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        win::detail::reloadConfig();
        fs::remove_all(root);
    }

    void writeIni(const std::string& text) {
        std::ofstream(root / "config" / "orvial" / "win.ini") << text;
        win::detail::reloadConfig();
    }

    // The recording program's folder in front of PATH, so its bare name is found.
    void putRecorderInPath() {
        ::setenv("PATH", (fs::path(RECORD_ARGS).parent_path().string() + ":" + savedPath).c_str(),
                 1);
    }

    static std::string dosName(const fs::path& host) {
        std::string out = "c:" + host.string();
        for (char& c : out)
            if (c == '/') c = '\\';
        return out;
    }

    // Waits until the program has written its record (a few seconds at most).
    bool waitForRecord(Record& record) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(recordFile)) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(recordFile);
        std::string line;
        record = {};
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            if (line.compare(0, eq, "arg") == 0)
                record.args.push_back(line.substr(eq + 1));
            else
                record.facts[line.substr(0, eq)] = line.substr(eq + 1);
        }
        fs::remove(recordFile);
        return true;
    }

    // The arguments after the program's own name.
    static std::vector<std::string> given(const Record& r) {
        return r.args.empty() ? r.args : std::vector<std::string>(r.args.begin() + 1, r.args.end());
    }

    fs::path root;
    fs::path recordFile;
    fs::path home;
    std::string savedConfig;
    std::string savedPath;
};

} // namespace exec_testing
