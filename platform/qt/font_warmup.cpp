// The font configuration read on a thread of its own while the toolkit starts, so the first
// window's text does not wait for it on the user-interface thread.
#include "qt/font_warmup.h"

#include <mutex>
#include <system_error>
#include <thread>

#if ORVIAL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace win::detail {
namespace {

#if ORVIAL_FONTCONFIG
// Joined when the first font is made (the toolkit reads the same configuration then and finds
// it loaded) or, if no font ever is, when the program ends.
struct Warmup {
    std::mutex lock;
    std::thread reader;
    ~Warmup() { finish(); }
    void finish() {
        std::lock_guard guard(lock);
        if (reader.joinable()) reader.join();
    }
};

Warmup& warmup() {
    static Warmup w;
    return w;
}
#endif

} // namespace

void startReadingFonts() {
#if ORVIAL_FONTCONFIG
    Warmup& w = warmup();
    std::lock_guard guard(w.lock);
    static bool started = false;
    if (started) return;
    started = true;
    try {
        w.reader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit reads the configuration itself when it needs it.
    }
#endif
}

void fontsRead() {
#if ORVIAL_FONTCONFIG
    warmup().finish();
#endif
}

} // namespace win::detail
