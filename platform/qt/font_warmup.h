// Reading the desktop's font configuration ahead of the first font.
#pragma once

namespace win::detail {

// Starts reading it on another thread; only the first call does anything.
void startReadingFonts();
// Waits until that reading is done; at once when it never started or has ended.
void fontsRead();

} // namespace win::detail
