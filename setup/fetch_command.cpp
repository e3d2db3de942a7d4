// The fetch command: requests one by one under a progress window, the answers through the
// import into the list, and one box for what went wrong.
#include "fetch_command.h"

#include "editor_state.h"
#include "entry_import.h"
#include "ids.h"
#include "instance.h"
#include "message_table.h"
#include "messages.h"
#include "midi_stream_decoder.h"
#include "readable_ranges.h"
#include "resources/fetch_dialog.h"
#include "settings_file.h"
#include "smf_reader.h"

#include <kxmidi/data_request.h>

#include <win/bwcc.h>
#include <win/mmsystem.h>
#include <win/user.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace orvgs;

namespace orvialst {

using namespace win;

namespace {

constexpr std::uint8_t everyKind = 0x3F; // the six kind bits of kindFilter

bool cancelAsked = false;

// Abbrechen, Escape and closing the window all stop the asking; the loop sees it between requests.
BOOL FETCHPROC(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) cancelAsked = true;
        return 1;
    case WM_CLOSE:
        cancelAsked = true;
        return 1;
    default:
        return 0;
    }
}

void showProgress(HWND window, int number, int count) {
    char text[80];
    std::snprintf(text, sizeof text, textFetchProgress, number, count);
    SetDlgItemText(window, idFetchProgressText, text);
    UpdateWindow(window);
}

// Lets the progress window paint and take its button. A quit asked for meanwhile stops the
// asking and is left for the program's loop.
void pump(HWND window) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            cancelAsked = true;
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!IsWindow(window) || !IsDialogMessage(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// stopped: the user stopped the asking, or a quit was asked for.
kxmidi::RequestAnswers askDevice(const std::vector<kxmidi::DataRequest>& requests, HMIDIIN in,
                                 HWND window) {
    kxmidi::RequestAnswers asked =
        kxmidi::requestAll(editor.mainWindow, editor.midiOut, in, requests, fetchTimeoutMs(),
                           [window](const kxmidi::RequestStep& step) {
                               if (step.answer) return true;
                               if (window) showProgress(window, step.number, step.count);
                               pump(window);
                               return !cancelAsked;
                           });
    pump(window);
    asked.stopped = cancelAsked;
    return asked;
}

// The progress window, with the windows it stands in front of closed to input while it is up.
kxmidi::RequestAnswers askUnderProgress(const std::vector<kxmidi::DataRequest>& requests,
                                        HMIDIIN in, std::initializer_list<HWND> busy) {
    const HINSTANCE instance = programInstance();
    static const bool registered = [instance] {
        registerFetchDialog(instance);
        return true;
    }();
    (void)registered;
    std::vector<HWND> disabled;
    for (HWND w : busy)
        if (w && IsWindow(w) && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    cancelAsked = false;
    // Without the window (no screen) the device is asked all the same, only nobody can stop it.
    const HWND window = BWCCCreateDialogParam(instance, MAKEINTRESOURCE(dlgFetchProgress),
                                              editor.mainWindow, FETCHPROC, 0);
    kxmidi::RequestAnswers asked = askDevice(requests, in, window);
    // Opened again before the window goes, so that the keyboard can go back to them.
    for (HWND w : disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    if (window && IsWindow(window)) DestroyWindow(window);
    cancelAsked = false;
    return asked;
}

void tell(const std::string& text) {
    BWCCMessageBox(editor.mainWindow, text.c_str(), captionFetch, MB_OK | MB_ICONEXCLAMATION);
}

std::string counted(const char* format, int a, int b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

unsigned& fetchTimeoutMs() {
    static unsigned timeout = 2000;
    return timeout;
}

void fetchFromDevice(midiSetup_tag& outputSetup, bool outputShared,
                     std::initializer_list<HWND> busy) {
    std::vector<kxmidi::DataRequest> requests;
    for (const ReadableRange& range : readableRanges(everyKind))
        requests.push_back(kxmidi::dataRequestAt(range.model, range.address, range.size));
    if (!outputShared) {
        outputSetup.flags = MSF_USEID | MSF_OUTONLY;
        midiSetup(editor.mainWindow, &outputSetup);
    }
    if (!editor.midiOut) return; // KXMIDI has told why
    HMIDIIN in = 0;
    HMIDIOUT noOutput = 0;
    midiSetup_tag inputSetup{};
    inputSetup.phIn = &in;
    inputSetup.phOut = &noOutput;
    inputSetup.flags = MSF_INONLY; // the card's input first, else any that opens
    midiSetup(editor.mainWindow, &inputSetup);
    kxmidi::RequestAnswers asked;
    const bool inputOpened = in != 0;
    if (inputOpened) {
        asked = askUnderProgress(requests, in, busy);
        inputSetup.flags = MSF_CLOSE | MSF_INONLY;
        midiSetup(editor.mainWindow, &inputSetup);
    }
    if (!outputShared) {
        outputSetup.flags = MSF_CLOSE | MSF_OUTONLY;
        midiSetup(editor.mainWindow, &outputSetup);
    }
    if (!inputOpened || asked.stopped) return; // no input: KXMIDI has told why

    if (asked.received == 0) {
        tell(std::string(textFetchNoAnswer) +
             (asked.firstProblem.empty() ? "" : "\n\n" + asked.firstProblem));
        return;
    }
    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    std::vector<FileProblem> framing;
    decodeMidiBytes(asked.answer.data(), asked.answer.size(), decoder, framing);
    import.finish();
    const std::vector<SettingEntry> entries = import.entries();

    std::vector<std::string> told;
    const int count = static_cast<int>(requests.size());
    if (asked.answered < count) {
        std::string summary = counted(textFetchSomeAnswered, asked.answered, count);
        if (!asked.firstProblem.empty()) summary += "\n\n" + asked.firstProblem;
        told.push_back(summary);
    }
    if (import.problemCount() == 1) told.push_back(textFetchRefusedOne);
    if (import.problemCount() > 1)
        told.push_back(counted(textFetchRefusedMany, import.problemCount()));
    if (entries.empty()) {
        told.push_back(textFetchNothingToTake);
    } else {
        for (int kind = kindChannel; kind <= kindChorus; ++kind)
            includeKind(kind, true);
        editor.listSaved = 0;
        // Inserted last first, the list holds them in the order the device gave them.
        takeIntoList(std::vector<SettingEntry>(entries.rbegin(), entries.rend()));
    }
    if (told.empty()) return;
    std::string text = told.front();
    for (std::size_t i = 1; i < told.size(); ++i)
        text += "\n\n" + told[i];
    tell(text);
}

} // namespace orvialst
