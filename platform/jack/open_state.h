// What every copy of the bounded JACK open in a process shares: the device tier and the sound
// module's tier each carry one, and a server that does not answer is waited for and told once.
#pragma once

#include <atomic>

namespace win::jack {

struct OpenState {
    std::atomic<int> stuckOpens{0};     // opens past their bound that have not come back
    std::atomic<bool> everStuck{false}; // an open ever outlasted its bound
    std::atomic<bool> told{false};      // the line on standard error is out
};

} // namespace win::jack

// The platform library's one state, found by the copies in its modules; a program without the
// platform library (orvklang) has none, and its one copy keeps its own.
extern "C" __attribute__((weak)) win::jack::OpenState* orvialJackOpenState();
