// Icons and cursors: the deliverables' registered pictures, or the system's own.
#include "core/backend.h"
#include "core/handles.h"
#include "core/resources.h"
#include "win/user.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <map>
#include <utility>

namespace win {

const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);

} // namespace win

namespace win::detail {
namespace {

QImage toImage(const ImageResource& r) {
    QImage img(r.width, r.height, QImage::Format_ARGB32);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            img.setPixel(x, y, r.argb[static_cast<std::size_t>(y * r.width + x)]);
    return img;
}

} // namespace

struct IconObject {
    QImage image;
    int uses = 1;
    std::pair<HINSTANCE, UINT> resource;
};
struct CursorObject {
    QCursor cursor;
};

namespace {

// Like resources of a module, an icon or cursor loaded twice is the same object: a window class
// registered on every call (and refused from the second call on) costs nothing, and a caller
// that releases what it loaded gives back only its own use of it.
std::map<std::pair<HINSTANCE, UINT>, HCURSOR> loadedCursors;

// The icons loaded and not destroyed; those still here at exit are released then.
struct LoadedIcons : std::map<std::pair<HINSTANCE, UINT>, std::pair<HICON, IconObject*>> {
    ~LoadedIcons() {
        for (auto& entry : *this)
            delete entry.second.second;
    }
};
LoadedIcons loadedIcons;

} // namespace

const QImage* iconImage(HICON icon) {
    auto* i = handleAs<IconObject>(icon, HandleKind::Icon);
    return i ? &i->image : nullptr;
}

const QCursor* cursorOf(HCURSOR cursor) {
    auto* c = handleAs<CursorObject>(cursor, HandleKind::Cursor);
    return c ? &c->cursor : nullptr;
}

} // namespace win::detail

namespace win {
using namespace detail;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    const auto key = std::make_pair(instance, id);
    if (auto it = loadedIcons.find(key); it != loadedIcons.end()) {
        ++it->second.second->uses;
        return it->second.first;
    }
    const ImageResource* r = instance ? findImage(instance, ImageKind::Icon, id) : nullptr;
    if (!r) return 0;
    backend::ensureApplication();
    auto* icon = new IconObject{toImage(*r), 1, key};
    const HICON h = allocHandle(HandleKind::Icon, icon);
    if (!h) {
        delete icon;
        return 0;
    }
    loadedIcons[key] = {h, icon};
    return h;
}

BOOL DestroyIcon(HICON icon) {
    auto* i = handleAs<IconObject>(icon, HandleKind::Icon);
    if (!i) return FALSE;
    if (--i->uses > 0) return TRUE;
    if (auto it = loadedIcons.find(i->resource);
        it != loadedIcons.end() && it->second.first == icon)
        loadedIcons.erase(it);
    delete i;
    freeHandle(icon);
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0;
    backend::ensureApplication();
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    const auto key = std::make_pair(instance, id);
    if (auto it = loadedCursors.find(key); it != loadedCursors.end()) {
        if (handleAs<CursorObject>(it->second, HandleKind::Cursor)) return it->second;
        loadedCursors.erase(it);
    }
    QCursor cursor;
    if (!instance) {
        if (name == IDC_ARROW)
            cursor = QCursor(Qt::ArrowCursor);
        else if (name == IDC_WAIT)
            cursor = QCursor(Qt::WaitCursor);
        else
            return 0;
    } else {
        const ImageResource* r = findImage(instance, ImageKind::Cursor, id);
        if (!r) return 0;
        cursor = QCursor(QPixmap::fromImage(toImage(*r)), r->hotX, r->hotY);
    }
    // Cursors are never destroyed, as in Windows: each is kept for the process.
    const HCURSOR h = allocHandle(HandleKind::Cursor, keepUntilExit(new CursorObject{cursor}));
    if (!h) return 0;
    loadedCursors[key] = h;
    return h;
}

} // namespace win
