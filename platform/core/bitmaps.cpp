// Bitmap resources of the deliverables, registered as pixels.
#include "core/backend.h"
#include "core/resources.h"
#include "win/kernel.h"

namespace win {

void registerBitmap(HINSTANCE instance, UINT id, int width, int height, const std::uint32_t* argb) {
    if (width <= 0 || height <= 0 || !argb) return;
    detail::ImageResource image;
    image.width = width;
    image.height = height;
    image.argb.assign(argb,
                      argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    detail::registerImage(instance, detail::ImageKind::Bitmap, id, std::move(image));
}

void registerDrawnBitmap(HINSTANCE instance, UINT id, int width, int height,
                         std::function<void(std::uint32_t* argb)> draw) {
    if (width <= 0 || height <= 0 || !draw) return;
    detail::ImageResource image;
    image.width = width;
    image.height = height;
    image.draw = std::move(draw);
    detail::registerImage(instance, detail::ImageKind::Bitmap, id, std::move(image));
}

int drawLettering(std::uint32_t* argb, int width, int height, int x, int y, const char* utf8,
                  Lettering look, int* lineHeight) {
    return detail::currentBackend().drawLettering(argb, width, height, x, y, utf8 ? utf8 : "", look,
                                                  lineHeight);
}

} // namespace win
