// The input files of orvtool's commands: "-" is standard input, and no input is read past a limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvtool {

// "-" as the messages name it.
std::string shownName(const std::string& path);

// The reason behind an errno, for "orvtool: DATEI: Grund".
std::string reasonText(int error);

// The whole file or, for "-", standard input, read as it comes (a pipe's size is not known in
// advance); false, after telling on standard error which file and why, when it cannot be opened
// or read, or holds more than inputLimit bytes (texts.h): far beyond any set-up or song file,
// and short of what a device or pipe without an end would take of the memory.
bool readInputFile(const std::string& path, std::vector<std::uint8_t>* bytes);

} // namespace orvtool
