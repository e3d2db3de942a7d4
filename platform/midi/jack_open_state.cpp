// The state of the bounded JACK opens, held by the platform library for both of its modules.
#include "jack/open_state.h"

extern "C" win::jack::OpenState* orvialJackOpenState() {
    // Never destroyed: an open left behind on its thread may come back after exit began.
    static auto& state = *new win::jack::OpenState;
    return &state;
}
