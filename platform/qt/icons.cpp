// Icons and cursors: the deliverables' registered pictures, or the system's own.
#include "core/handles.h"
#include "core/resources.h"
#include "qt/qt_backend.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <map>
#include <utility>

namespace win::detail {
namespace {

// The registered pixels are Qt's ARGB32 words already: copied whole, not pixel by pixel.
QImage toImage(const ImageResource& r) {
    return QImage(reinterpret_cast<const uchar*>(r.argb.data()), r.width, r.height, r.width * 4,
                  QImage::Format_ARGB32)
        .copy();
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

HICON QtBackend::LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    const auto key = std::make_pair(instance, id);
    if (auto it = loadedIcons.find(key); it != loadedIcons.end()) {
        ++it->second.second->uses;
        return it->second.first;
    }
    const ImageResource* r = instance ? findImage(instance, ImageKind::Icon, id) : nullptr;
    if (!r) return 0;
    ensureApplication();
    auto* icon = new IconObject{toImage(*r), 1, key};
    const HICON h = allocHandle(HandleKind::Icon, icon);
    if (!h) {
        delete icon;
        return 0;
    }
    loadedIcons[key] = {h, icon};
    return h;
}

BOOL QtBackend::DestroyIcon(HICON icon) {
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

HCURSOR QtBackend::LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0;
    ensureApplication();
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

} // namespace win::detail
