// DOS wildcards on host names: "*" any run, "?" one character, without regard to case.
#pragma once

#include <string>

namespace win::detail {

// "*.*" takes every name, with or without an extension, and "name.*" takes "name" as well.
// Several patterns separated by ";" ("*.mid;*.syx") take a name that any of them takes.
bool matchesDosPattern(const std::string& pattern, const std::string& name);

} // namespace win::detail
