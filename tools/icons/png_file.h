// Writing an ARGB picture as a PNG file, byte for byte the same on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// argb: width*height pixels 0xAARRGGBB, rows from the top. false if the file cannot be written.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& argb);

// The picture at size x size: whole multiples repeat each pixel, halving averages 2x2 blocks
// (weighted by their alpha), anything else takes the nearest pixel.
std::vector<std::uint32_t> scaled(const std::vector<std::uint32_t>& argb, int from, int size);
