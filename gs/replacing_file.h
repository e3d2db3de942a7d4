// Writing a file so that a failure never costs the old one: the bytes go to an unnamed file
// beside the target, which takes the target's place only when everything was written and
// flushed. Pipes and character devices are written into directly, as cp does.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace orvgs {

class ReplacingFile {
  public:
    // Looks at what the name leads to and writes nothing yet. A name that must not be written
    // (a directory, another kind of special file, a link the system would not follow, a name
    // several files fit) is refused here; refusal() says why.
    explicit ReplacingFile(const char* dosName);
    ~ReplacingFile(); // without commit(), the new bytes are dropped and the target untouched
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool refused() const { return kind_ == Kind::refused; }
    // The German text that tells why a refused name is not written; empty otherwise.
    const std::string& refusal() const { return refusal_; }
    // The host file the name stands for, as the host spells it (before any link is followed):
    // the file the overwrite question names. Empty when the name leads nowhere.
    const std::string& hostName() const { return hostName_; }
    // True when writing takes the place of something under that name: a regular file, or a
    // link that points nowhere yet (writing creates the file it names).
    bool replaces() const { return kind_ == Kind::existingFile || dangling_; }

    // Opens where the bytes go first; false when that fails. file() is null until then.
    bool open();
    std::FILE* file() const { return file_; }
    // Flushes, syncs and puts the bytes in the target's place. False on any write error so far
    // or on the way; a file that was replaced as a whole is then as it was.
    bool commit();

  private:
    enum class Kind { newFile, existingFile, stream, refused };
    void classify(const std::string& name);
    void refuse(const char* why);
    bool openBeside();
    bool openInPlace();
    bool linkIntoPlace();
    bool copyToTarget();
    void discard();

    Kind kind_ = Kind::newFile;
    bool dangling_ = false;
    bool inPlace_ = false; // bytes are buffered, then written into targetFd_
    std::string refusal_;
    std::string hostName_;
    std::string target_;     // the path that gets the new file, links resolved
    std::string named_;      // a named temporary file beside the target, when one exists
    struct stat found_ = {}; // what the name led to, for an existing target
    int targetFd_ = -1;
    std::FILE* file_ = nullptr;
};

} // namespace orvgs
