#include "resources/param_dialogs.h"

#include <win/bwcc.h>
#include <win/user.h>

using namespace win;

namespace {

constexpr DWORD dialogStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD frameStyle = WS_VISIBLE | BSS_GROUP;
constexpr DWORD labelStyle = WS_VISIBLE;
constexpr DWORD checkStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD editStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
constexpr DWORD spinStyle = WS_VISIBLE | SBS_VERT;

// One value: its check box with the label, the edit box and the spin arrows, in a row.
#define FIELD_ROW(n, label, x, y, labelWidth, editWidth)                                      \
    DialogItem{"BorCheck", label, 300 + (n), checkStyle, x, y, labelWidth, 10},                \
        DialogItem{"EDIT", "", 100 + (n), editStyle, (x) + (labelWidth), y, editWidth, 10},     \
        DialogItem {                                                                            \
        "SCROLLBAR", "", 200 + (n), spinStyle, (x) + (labelWidth) + (editWidth), y, 7, 10      \
    }

#define SHARED_BUTTONS                                                                         \
    DialogItem{"BorShade", "", -1, WS_VISIBLE | BSS_VDIP, 133, 0, 2, 104},                     \
        DialogItem{"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 139, 16,   \
                   25, 16},                                                                     \
        DialogItem{"BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 139, \
                   43, 25, 16},                                                                 \
        DialogItem {                                                                            \
        "BorBtn", "Schalter", 500, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 139, 71, 25, 16     \
    }

constexpr DialogItem channelItems[] = {
    // left column: "Kanal", "Controller", "Stimmen"
    {"BorShade", "", -1, frameStyle, 4, 4, 60, 18},
    {"BorStatic", "Kanal", -1, labelStyle, 8, 9, 28, 9},
    {"EDIT", "", 115, editStyle, 34, 8, 22, 10},
    {"SCROLLBAR", "", 215, spinStyle, 56, 8, 7, 10},
    {"BorShade", "", -1, frameStyle, 4, 25, 60, 26},
    {"BorStatic", "Controller", 107, labelStyle, 8, 28, 56, 9},
    {"BorCheck", "zurücksetzen", 113, checkStyle, 8, 38, 55, 10},
    // never seen: it only carries an edited entry's value through
    {"BorCheck", "aktivierbar", 114, WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, 8, -14, 55, 10},
    {"BorShade", "", -1, frameStyle, 4, 54, 60, 44},
    {"BorStatic", "Stimmen", -1, labelStyle, 8, 56, 56, 9},
    FIELD_ROW(0, "chrom.", 7, 65, 30, 20),
    FIELD_ROW(6, "fein", 7, 76, 30, 20),
    FIELD_ROW(11, "Pitch", 7, 87, 30, 20),
    // right column: "Channel Aftertouch" above "Modulation"
    {"BorShade", "", -1, frameStyle, 66, 4, 66, 54},
    {"BorStatic", "Channel Aftertouch", -1, labelStyle, 69, 6, 60, 9},
    FIELD_ROW(4, "Amplitude", 68, 15, 40, 17),
    FIELD_ROW(3, "LFO Rate", 68, 26, 40, 17),
    FIELD_ROW(10, "LFO Pitch", 68, 37, 40, 17),
    FIELD_ROW(1, "TVF Cut", 68, 47, 40, 17),
    {"BorShade", "", -1, frameStyle, 66, 61, 66, 37},
    {"BorStatic", "Modulation", -1, labelStyle, 69, 63, 60, 9},
    FIELD_ROW(2, "LFO Rate", 68, 74, 40, 17),
    FIELD_ROW(9, "LFO Pitch", 68, 85, 40, 17),
    SHARED_BUTTONS,
};

constexpr DialogItem tuningItems[] = {
    {"BorShade", "", -1, frameStyle, 4, 4, 126, 40},
    {"BorStatic", "Stimmen", -1, labelStyle, 8, 6, 60, 9},
    FIELD_ROW(0, "chromatisch", 8, 17, 60, 26),
    FIELD_ROW(6, "fein", 8, 29, 60, 26),
    SHARED_BUTTONS,
};

#undef FIELD_ROW
#undef SHARED_BUTTONS

constexpr DialogTemplate channelTemplate{.id = 100,
                                         .style = dialogStyle,
                                         .x = 0,
                                         .y = 0,
                                         .cx = 172,
                                         .cy = 104,
                                         .className = "BorDlg",
                                         .caption = nullptr,
                                         .fontFace = "Arial",
                                         .pointSize = 10,
                                         .items = channelItems};

constexpr DialogTemplate tuningTemplate{.id = 103,
                                        .style = dialogStyle,
                                        .x = 0,
                                        .y = 0,
                                        .cx = 172,
                                        .cy = 104,
                                        .className = "BorDlg",
                                        .caption = nullptr,
                                        .fontFace = "Arial",
                                        .pointSize = 10,
                                        .items = tuningItems};

} // namespace

const DialogTemplate& channelDialogTemplate() {
    return channelTemplate;
}
const DialogTemplate& tuningDialogTemplate() {
    return tuningTemplate;
}

void registerParamDialogs(HINSTANCE instance) {
    registerDialog(instance, channelTemplate);
    registerDialog(instance, tuningTemplate);
}
