// The bytes of an input file for the commands that read MIDI data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file; false (after telling why on standard error) when it cannot be read.
bool readInputFile(const std::string& path, std::vector<std::uint8_t>* bytes);
