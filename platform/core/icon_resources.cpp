// Icon and cursor resources of the deliverables, registered as pixels.
#include "core/resources.h"
#include "win/kernel.h"
#include "win/user.h"

namespace win {
namespace {

void registerPicture(HINSTANCE instance, detail::ImageKind kind, UINT id, int width, int height,
                     const std::uint32_t* argb, int hotX, int hotY) {
    if (width <= 0 || height <= 0 || !argb) return;
    detail::ImageResource image;
    image.width = width;
    image.height = height;
    image.argb.assign(argb,
                      argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    image.hotX = hotX;
    image.hotY = hotY;
    detail::registerImage(instance, kind, id, std::move(image));
}

} // namespace

void registerIcon(HINSTANCE instance, UINT id, int width, int height, const std::uint32_t* argb) {
    registerPicture(instance, detail::ImageKind::Icon, id, width, height, argb, 0, 0);
}

void registerCursor(HINSTANCE instance, UINT id, int width, int height, const std::uint32_t* argb,
                    int hotX, int hotY) {
    registerPicture(instance, detail::ImageKind::Cursor, id, width, height, argb, hotX, hotY);
}

} // namespace win

namespace win {

const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);

} // namespace win
