// "-" as an output: the editor's writer writes a new file in a private folder, whose bytes then
// go to standard output, whatever that is (a pipe, a terminal, a file the shell opened).
#pragma once

#include <string>

namespace orvtool {

class StandardOutput {
  public:
    StandardOutput() = default;
    ~StandardOutput(); // the file and its folder are removed
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // The name the writer gets, ending in extension; false after telling why.
    bool make(const std::string& extension);
    const std::string& name() const { return name_; }
    // The written file's bytes to standard output; false after telling why.
    bool copyOut() const;

  private:
    std::string folder_;
    std::string name_;
};

} // namespace orvtool
