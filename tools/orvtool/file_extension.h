// The extension of a file's name, by which orvtool's commands tell their kinds of file apart.
#pragma once

#include <string>

namespace orvtool {

// ".mid" for "Lied.MID", from the last dot of the last part of the host path on; "" where that
// part has no dot.
std::string lowerExtension(const std::string& path);

} // namespace orvtool
