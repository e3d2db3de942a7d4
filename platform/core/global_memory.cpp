// Global memory: blocks behind handles, reached through GlobalLock. Nothing moves here, but the
// lock count is kept so that tests can see a block left locked or never freed.
#include "core/handles.h"
#include "core/test_seam.h"
#include "win/kernel.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace win {
namespace {

struct GlobalBlock {
    std::unique_ptr<unsigned char[]> data;
    int locks = 0;
};

struct GlobalState {
    std::mutex mutex;
};

GlobalState& state() {
    static GlobalState s;
    return s;
}

// Without GMEM_ZEROINIT a block holds whatever was there; a fixed non-zero filling makes code
// that relies on zeros anyway fail in every run, not just now and then.
constexpr unsigned char kFreshFill = 0xCD;

GlobalBlock* block(HGLOBAL mem) {
    return detail::handleAs<GlobalBlock>(mem, detail::HandleKind::Global);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    GlobalState& s = state();
    std::lock_guard lock(s.mutex);
    if (detail::TestSeam* seam = detail::testSeam(); seam && seam->failingGlobalAllocs > 0) {
        --seam->failingGlobalAllocs;
        return 0;
    }
    auto b = std::make_unique<GlobalBlock>();
    // A zero-byte request still gets a block of its own, so its pointer is unique and valid.
    b->data.reset(new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes]);
    if (!b->data) return 0;
    std::memset(b->data.get(), (flags & GMEM_ZEROINIT) ? 0 : kFreshFill, bytes == 0 ? 1 : bytes);
    const HGLOBAL h = detail::allocHandle(detail::HandleKind::Global, b.get());
    if (h == 0) return 0;
    b.release();
    return h;
}

void* GlobalLock(HGLOBAL mem) {
    std::lock_guard lock(state().mutex);
    GlobalBlock* b = block(mem);
    if (!b) return nullptr;
    ++b->locks;
    return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    std::lock_guard lock(state().mutex);
    GlobalBlock* b = block(mem);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0 ? TRUE : FALSE; // still locked by someone else
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    GlobalState& s = state();
    std::lock_guard lock(s.mutex);
    GlobalBlock* b = block(mem);
    if (!b) return mem;
    detail::freeHandle(mem);
    delete b;
    return 0;
}

} // namespace win
