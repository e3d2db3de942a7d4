// The state of the bounded JACK opens, held by the platform library for both of its modules.
#include "jack/open_state.h"

extern "C" win::jack::OpenState* orvialJackOpenState() {
    static auto* state = new win::jack::OpenState; // reachable to the end, for a late thread
    return state;
}
