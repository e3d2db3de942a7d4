// The message box handler of programs without windows.
#include "win/console.h"

#include "core/console_boxes.h"

#include <utility>

namespace win {
namespace {

MessageBoxHandler& consoleHandler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler handler) {
    consoleHandler() = std::move(handler);
}

namespace detail {

bool answerOnConsole(const BoxRequest& request, int& answer) {
    const MessageBoxHandler& handler = consoleHandler();
    if (!handler) return false;
    answer = handler(request.owner, request.text.c_str(), request.caption.c_str(), request.style);
    return true;
}

bool boxesOnConsole() {
    return static_cast<bool>(consoleHandler());
}

} // namespace detail
} // namespace win
