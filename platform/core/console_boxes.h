// Message boxes of a program without windows, answered by the handler it gave
// setMessageBoxHandler (win/console.h).
#pragma once

#include "core/backend.h"

namespace win::detail {

// True when a handler answered the box (its answer in `answer`).
bool answerOnConsole(const BoxRequest& request, int& answer);
// Whether a handler is set, so that what a box would say already reaches standard error.
bool boxesOnConsole();

} // namespace win::detail
