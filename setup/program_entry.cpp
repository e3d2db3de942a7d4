// Orvial Set-Up: start, message loop, end.
#include "file_commands.h"
#include "instance.h"
#include "main_window.h"

#include <win/user.h>

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += argv[i];
    }
    if (!createMainWindow(programInstance(), win::SW_SHOW)) return 1;
    readStartupFile(commandLine);
    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
