// The one table of 16-bit handles behind windows, menus, fonts, memory blocks and devices.
#pragma once

#include "win/types.h"

namespace win::detail {

enum class HandleKind {
    Instance,
    Window,
    Menu,
    Icon,
    Cursor,
    Font,
    Brush,
    Bitmap,
    DC,
    Global,
    MidiOut,
    MidiIn
};

// The object stays owned by its subsystem; the table only maps the handle to it.
HANDLE allocHandle(HandleKind kind, void* object);
// nullptr when the handle is not live or not of that kind.
void* handleObject(HANDLE handle, HandleKind kind);
template <typename T> T* handleAs(HANDLE handle, HandleKind kind) {
    return static_cast<T*>(handleObject(handle, kind));
}
void freeHandle(HANDLE handle);
int liveHandles(HandleKind kind);

// An object the platform keeps for the whole process (a stock object, a module, an entry of a
// cache every caller shares) is deleted at exit, so that a leak check finds only real leaks.
// Its handle must not be used once exit has begun.
void keepUntilExit(void* object, void (*destroy)(void*));
template <typename T> T* keepUntilExit(T* object) {
    keepUntilExit(object, [](void* p) { delete static_cast<T*>(p); });
    return object;
}

} // namespace win::detail
