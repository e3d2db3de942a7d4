// The testing library's seam, which the platform finds by its name, and the global memory
// figures tests ask for.
#include "core/handles.h"
#include "core/test_seam.h"
#include "midi/ports.h"
#include "win/testing.h"

namespace win::detail::midi {
RecordingDevices* liveFake(); // fake_midi.cpp
}

extern "C" {
__attribute__((visibility("default")))
win::detail::TestSeam orvial_platform_test_seam{.boxHook = {},
                                                .modalIdleHook = {},
                                                .cursorOverride = {},
                                                .menuHook = {},
                                                .execHook = {},
                                                .activeFake = &win::detail::midi::liveFake,
                                                .failingGlobalAllocs = 0};
}

namespace win::testing {

void failNextGlobalAllocs(int count) {
    orvial_platform_test_seam.failingGlobalAllocs = count < 0 ? 0 : count;
}

int liveGlobalBlocks() {
    return detail::liveHandles(detail::HandleKind::Global);
}

} // namespace win::testing
