// Writing a file so that a failure never costs the old one: the bytes go to a temporary file
// beside the target, which replaces the target only when everything was written and flushed.
#pragma once

#include <cstdio>
#include <string>

class ReplacingFile {
  public:
    // Opens the temporary file for binary writing; file() is null when that fails.
    explicit ReplacingFile(const char* dosName);
    ~ReplacingFile(); // without commit(), the temporary file is removed and the target untouched
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* file() const { return file_; }
    // Flushes, syncs and closes the temporary file and puts it in the target's place. False on
    // any write error so far or on the way; the target is then as it was.
    bool commit();

  private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};
