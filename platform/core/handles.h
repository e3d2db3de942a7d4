// The one table of 16-bit handles behind windows, menus, fonts, memory blocks and devices.
#pragma once

#include "win/types.h"

namespace win::detail {

enum class HandleKind { Instance, Window, Menu, Icon, Cursor, Font, Brush, Bitmap, DC, Global, MidiOut, MidiIn };

// The object stays owned by its subsystem; the table only maps the handle to it.
HANDLE allocHandle(HandleKind kind, void* object);
// nullptr when the handle is not live or not of that kind.
void* handleObject(HANDLE handle, HandleKind kind);
template <typename T> T* handleAs(HANDLE handle, HandleKind kind) {
    return static_cast<T*>(handleObject(handle, kind));
}
void freeHandle(HANDLE handle);
int liveHandles(HandleKind kind);

} // namespace win::detail
