// orvtool decode and orvtool import: GS messages read back from .syx, .mid or given bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

int decodeCommand(int argc, char** argv);
int importCommand(int argc, char** argv);

// The whole file; false (after telling why on standard error) when it cannot be read.
bool readInputFile(const std::string& path, std::vector<std::uint8_t>* bytes);
