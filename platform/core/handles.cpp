// The handle table: handing out, looking up and freeing the 16-bit handles.
#include "core/handles.h"

#include <utility>
#include <vector>

namespace win::detail {
namespace {

struct Slot {
    HandleKind kind = HandleKind::Instance;
    void* object = nullptr;
    bool live = false;
};

// Index = handle value. Freed handles are reused only after the table has gone round once, so a
// stale handle does not find a new object at once.
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1); // handle 0 is never given out
    WORD next = 1;
};

Table& table() {
    static Table t;
    return t;
}

struct KeptObjects {
    std::vector<std::pair<void*, void (*)(void*)>> objects;
    ~KeptObjects() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            it->second(it->first);
    }
};

} // namespace

void keepUntilExit(void* object, void (*destroy)(void*)) {
    static KeptObjects kept;
    if (object) kept.objects.emplace_back(object, destroy);
}

HANDLE allocHandle(HandleKind kind, void* object) {
    Table& t = table();
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        WORD h = t.next;
        t.next = (t.next == 0xFFFE) ? 1 : static_cast<WORD>(t.next + 1);
        if (h >= t.slots.size()) t.slots.resize(h + 1);
        Slot& s = t.slots[h];
        if (!s.live) {
            s = Slot{kind, object, true};
            return h;
        }
    }
    return 0;
}

void* handleObject(HANDLE handle, HandleKind kind) {
    Table& t = table();
    if (handle == 0 || handle >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[handle];
    return (s.live && s.kind == kind) ? s.object : nullptr;
}

void freeHandle(HANDLE handle) {
    Table& t = table();
    if (handle == 0 || handle >= t.slots.size()) return;
    t.slots[handle] = Slot{};
}

int liveHandles(HandleKind kind) {
    int n = 0;
    for (const Slot& s : table().slots)
        if (s.live && s.kind == kind) ++n;
    return n;
}

} // namespace win::detail
