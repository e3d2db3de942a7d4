// Pictures registered by the deliverables: icons, cursors and bitmaps as RGBA pixels.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace win::detail {

enum class ImageKind { Icon, Cursor, Bitmap };

struct ImageResource {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // row by row from the top, 0xAARRGGBB
    int hotX = 0, hotY = 0;          // cursors
    // A picture drawn in code: fills argb when it is first looked up, then dropped.
    std::function<void(std::uint32_t* argb)> draw;
};

void registerImage(HINSTANCE instance, ImageKind kind, UINT id, ImageResource image);
const ImageResource* findImage(HINSTANCE instance, ImageKind kind, UINT id);

} // namespace win::detail
