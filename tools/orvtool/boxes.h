// orvtool answers the editor's message boxes itself: each is printed as "Titel: Text" on
// standard error and answered as the command line asked. A question an option has answered
// already is not printed; the command says what was done instead.
#pragma once

#include <win/user.h>

// What the boxes of one run answered and showed.
struct BoxPolicy {
    bool overwrite = false;         // Yes to the overwrite question
    bool replaceDuplicates = false; // Yes to the duplicate question
    bool notOurFile = false;
    bool folder = false; // the input named is a directory
    bool overwriteDeclined = false;
    bool overwritten = false;        // --force answered the overwrite question
    bool duplicatesReplaced = false; // --replace-duplicates answered the duplicate question
    int shown = 0;                   // every box so far
};
extern BoxPolicy policy;

// The message box handler orvtool installs.
int answerBox(win::HWND, const char* text, const char* caption, win::UINT style);

// An exclamation box on the editor's main window, as the editor shows it.
void tellBox(const char* text, const char* caption);
