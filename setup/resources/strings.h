// The setup editor's string table: drum note names 27..88, row labels 100..105 (one per entry
// kind) and reverb type names 200..207.
#pragma once

#include "gs_names.h"

#include <win/kernel.h>

namespace orvialst {

inline constexpr int reverbTypeNames = 200; // + type 0..7

void registerSetupStrings(win::HINSTANCE instance);

} // namespace orvialst
