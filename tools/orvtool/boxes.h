// orvtool has no screen: the boxes a library still shows (KXMIDI's device errors) are printed as
// "Titel: Text" on standard error and answered with their most cautious button. What the GS
// library's readers and writers found comes back as their results, which the commands tell in
// the same form; the questions the editor would ask are answered by the command line.
#pragma once

#include <win/user.h>

namespace orvtool {

// The command line's answers to the editor's questions.
struct BoxPolicy {
    bool overwrite = false;         // Yes to the overwrite question (--force)
    bool replaceDuplicates = false; // Yes to the duplicate question (--replace-duplicates)
    bool takePartial = false;       // take what can be read of a damaged file (--partial)
};

// The message box handler orvtool installs: told, never decided on.
int answerBox(win::HWND, const char* text, const char* caption, win::UINT style);

// What the editor would show in a box, told as orvtool tells boxes.
void tellBox(const char* text, const char* caption);

} // namespace orvtool
