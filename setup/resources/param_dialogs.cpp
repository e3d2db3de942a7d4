// The layouts of the parameter dialogs 100..105.
#include "resources/param_dialogs.h"

#include <win/bwcc.h>
#include <win/user.h>

namespace orvialst {

using namespace win;

namespace {

constexpr DWORD dialogStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD frameStyle = WS_VISIBLE | BSS_GROUP;
constexpr DWORD labelStyle = WS_VISIBLE;
constexpr DWORD checkStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD editStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
constexpr DWORD spinStyle = WS_VISIBLE | SBS_VERT;

// One value: its check box with the label, the edit box and the spin arrows, in a row.
#define FIELD_ROW(n, label, x, y, labelWidth, editWidth)                                           \
    DialogItem{"BorCheck", label, 300 + (n), checkStyle, x, y, labelWidth, 10},                    \
        DialogItem{"EDIT", "", 100 + (n), editStyle, (x) + (labelWidth), y, editWidth, 10},        \
        DialogItem {                                                                               \
        "SCROLLBAR", "", 200 + (n), spinStyle, (x) + (labelWidth) + (editWidth), y, 7, 10          \
    }

#define SHARED_BUTTONS                                                                             \
    DialogItem{"BorShade", "", -1, WS_VISIBLE | BSS_VDIP, 133, 0, 2, 104},                         \
        DialogItem{"BorBtn", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,               \
                   139,      16,   25,   16},                                                      \
        DialogItem{"BorBtn", "Abbruch", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,         \
                   139,      43,        25,       16},                                             \
        DialogItem {                                                                               \
        "BorBtn", "Schalter", 500, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 139, 71, 25, 16        \
    }

constexpr DialogItem channelItems[] = {
    // left column: "Kanal", "Controller", "Stimmen"
    {"BorShade", "", -1, frameStyle, 4, 4, 60, 18},
    {"BorStatic", "Kanal", -1, labelStyle, 8, 9, 28, 9},
    {"EDIT", "", 115, editStyle, 34, 8, 22, 10},
    {"SCROLLBAR", "", 215, spinStyle, 56, 8, 7, 10},
    {"BorShade", "", -1, frameStyle, 4, 25, 60, 26},
    {"BorStatic", "Controller", 107, labelStyle, 8, 21, 56, 9},
    {"BorCheck", "zurücksetzen", 113, checkStyle, 8, 38, 55, 10},
    // never seen: it only carries an edited entry's value through
    {"BorCheck", "aktivierbar", 114, WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, 8, -14, 55, 10},
    {"BorShade", "", -1, frameStyle, 4, 54, 60, 44},
    {"BorStatic", "Stimmen", -1, labelStyle, 8, 50, 56, 9},
    FIELD_ROW(0, "chrom.", 7, 65, 30, 20),
    FIELD_ROW(6, "fein", 7, 76, 30, 20),
    FIELD_ROW(11, "Pitch", 7, 87, 30, 20),
    // right column: "Channel Aftertouch" above "Modulation"
    {"BorShade", "", -1, frameStyle, 66, 4, 66, 54},
    {"BorStatic", "Channel Aftertouch", -1, labelStyle, 70, 0, 60, 9},
    FIELD_ROW(4, "Amplitude", 68, 15, 40, 17),
    FIELD_ROW(3, "LFO Rate", 68, 26, 40, 17),
    FIELD_ROW(10, "LFO Pitch", 68, 37, 40, 17),
    FIELD_ROW(1, "TVF Cut", 68, 47, 40, 17),
    {"BorShade", "", -1, frameStyle, 66, 61, 66, 37},
    {"BorStatic", "Modulation", -1, labelStyle, 70, 57, 60, 9},
    FIELD_ROW(2, "LFO Rate", 68, 74, 40, 17),
    FIELD_ROW(9, "LFO Pitch", 68, 85, 40, 17),
    SHARED_BUTTONS,
};

constexpr DialogItem tuningItems[] = {
    {"BorShade", "", -1, frameStyle, 4, 4, 126, 40},
    {"BorStatic", "Stimmen", -1, labelStyle, 8, 0, 60, 9},
    FIELD_ROW(0, "chromatisch", 8, 17, 60, 26),
    FIELD_ROW(6, "fein", 8, 29, 60, 26),
    SHARED_BUTTONS,
};

// The note and its name on top, the three levels at the left, pan and pitch at the right.
constexpr DialogItem drumItems[] = {
    {"BorShade", "", -1, frameStyle, 4, 4, 126, 30},
    {"BorStatic", "Schlagzeug", -1, labelStyle, 26, 9, 44, 9},
    {"EDIT", "", 115, editStyle, 72, 8, 22, 10},
    {"SCROLLBAR", "", 215, spinStyle, 94, 8, 7, 10},
    {"BorStatic", "", 127, labelStyle | SS_CENTER, 8, 21, 118, 9},
    {"BorShade", "", -1, frameStyle, 4, 37, 60, 58},
    {"BorStatic", "Lautstärke", -1, labelStyle, 8, 33, 52, 9},
    FIELD_ROW(11, "Hall", 6, 50, 32, 18),
    FIELD_ROW(10, "Chorus", 6, 63, 32, 18),
    FIELD_ROW(9, "TVA", 6, 76, 32, 18),
    {"BorShade", "", -1, frameStyle, 66, 37, 64, 27},
    FIELD_ROW(2, "Balance", 68, 45, 34, 20),
    {"BorShade", "", -1, frameStyle, 66, 68, 64, 27},
    FIELD_ROW(1, "Pitch", 68, 76, 34, 20),
    SHARED_BUTTONS,
};

// One row per part: its box labelled with the part, the channel, ":" and the voices. The box is
// wide enough for the widest label ("10 >") to end before the channel field.
#define ASSIGN_ROW(i, label, x, y)                                                                 \
    DialogItem{"BorCheck", label, 300 + (i), checkStyle, x, y, 23, 10},                            \
        DialogItem{"EDIT", "", 100 + (i), editStyle, (x) + 23, y, 12, 10},                         \
        DialogItem{"SCROLLBAR", "", 200 + (i), spinStyle, (x) + 35, y, 6, 10},                     \
        DialogItem{"BorStatic", ":", -1, labelStyle, (x) + 41, (y) + 1, 2, 9},                     \
        DialogItem{"EDIT", "", 116 + (i), editStyle, (x) + 43, y, 12, 10}, DialogItem {            \
        "SCROLLBAR", "", 216 + (i), spinStyle, (x) + 55, y, 6, 10                                  \
    }

constexpr DialogItem assignItems[] = {
    {"BorShade", "", -1, frameStyle, 2, 2, 130, 96},
    ASSIGN_ROW(0, "10 >", 4, 5),
    ASSIGN_ROW(1, "  1 >", 4, 15),
    ASSIGN_ROW(2, "  2 >", 4, 25),
    ASSIGN_ROW(3, "  3 >", 4, 35),
    ASSIGN_ROW(4, "  4 >", 4, 45),
    ASSIGN_ROW(5, "  5 >", 4, 55),
    ASSIGN_ROW(6, "  6 >", 4, 65),
    ASSIGN_ROW(7, "  7 >", 4, 75),
    {"BorShade", "", -1, WS_VISIBLE | BSS_VDIP, 66, 4, 2, 81},
    ASSIGN_ROW(8, "  8 >", 69, 5),
    ASSIGN_ROW(9, "  9 >", 69, 15),
    ASSIGN_ROW(10, "11 >", 69, 25),
    ASSIGN_ROW(11, "12 >", 69, 35),
    ASSIGN_ROW(12, "13 >", 69, 45),
    ASSIGN_ROW(13, "14 >", 69, 55),
    ASSIGN_ROW(14, "15 >", 69, 65),
    ASSIGN_ROW(15, "16 >", 69, 75),
    {"BorShade", "", -1, WS_VISIBLE | BSS_HDIP, 4, 86, 126, 2},
    {"BorCheck", "Stimmen-Reservierung", 316, checkStyle, 8, 88, 100, 9},
    SHARED_BUTTONS,
};
#undef ASSIGN_ROW

// The type list on top; its height includes the dropped list.
constexpr DialogItem reverbItems[] = {
    {"BorShade", "", -1, frameStyle, 4, 4, 126, 22},
    {"BorStatic", "Hall", -1, labelStyle, 8, 10, 24, 9},
    {"COMBOBOX", "", 115, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 34, 8, 90, 80},
    {"BorShade", "", -1, frameStyle, 4, 30, 126, 64},
    FIELD_ROW(9, "Lautstärke", 8, 36, 60, 26),
    FIELD_ROW(10, "Zeit", 8, 50, 60, 26),
    FIELD_ROW(11, "Echo-Zeit", 8, 64, 60, 26),
    FIELD_ROW(12, "Rückkopplung", 8, 78, 60, 26),
    SHARED_BUTTONS,
};

constexpr DialogItem chorusItems[] = {
    {"BorShade", "", -1, frameStyle, 4, 4, 126, 90},
    {"BorStatic", "Chorus", -1, labelStyle, 8, 6, 60, 9},
    FIELD_ROW(9, "Lautstärke", 8, 18, 60, 26),
    FIELD_ROW(10, "Rückkopplung", 8, 33, 60, 26),
    FIELD_ROW(11, "Echo", 8, 48, 60, 26),
    FIELD_ROW(12, "Rate", 8, 63, 60, 26),
    FIELD_ROW(13, "Grad", 8, 78, 60, 26),
    SHARED_BUTTONS,
};

#undef FIELD_ROW
#undef SHARED_BUTTONS

// No caption bar shows the captions: they name the windows to a window manager's task list.
constexpr DialogTemplate channelTemplate{.id = 100,
                                         .style = dialogStyle,
                                         .x = 0,
                                         .y = 0,
                                         .cx = 172,
                                         .cy = 104,
                                         .className = "BorDlg",
                                         .caption = "Kanal",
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
                                        .caption = "Abstimmen",
                                        .fontFace = "Arial",
                                        .pointSize = 10,
                                        .items = tuningItems};

// The keyboard window finds the drum dialog by this caption, though no caption bar shows it.
constexpr DialogTemplate drumTemplate{.id = 101,
                                      .style = dialogStyle,
                                      .x = 0,
                                      .y = 0,
                                      .cx = 172,
                                      .cy = 104,
                                      .className = "BorDlg",
                                      .caption = "Schlagzeug",
                                      .fontFace = "Arial",
                                      .pointSize = 10,
                                      .items = drumItems};

constexpr DialogTemplate assignTemplate{.id = 102,
                                        .style = dialogStyle | WS_BORDER,
                                        .x = 0,
                                        .y = 0,
                                        .cx = 172,
                                        .cy = 104,
                                        .className = "BorDlg",
                                        .caption = "Stimmenverteilung",
                                        .fontFace = "Arial",
                                        .pointSize = 10,
                                        .items = assignItems};

constexpr DialogTemplate reverbTemplate{.id = 104,
                                        .style = dialogStyle,
                                        .x = 0,
                                        .y = 0,
                                        .cx = 172,
                                        .cy = 104,
                                        .className = "BorDlg",
                                        .caption = "Hall / Echo",
                                        .fontFace = "Arial",
                                        .pointSize = 10,
                                        .items = reverbItems};

constexpr DialogTemplate chorusTemplate{.id = 105,
                                        .style = dialogStyle,
                                        .x = 0,
                                        .y = 0,
                                        .cx = 172,
                                        .cy = 104,
                                        .className = "BorDlg",
                                        .caption = "Chorus",
                                        .fontFace = "Arial",
                                        .pointSize = 10,
                                        .items = chorusItems};

} // namespace

const DialogTemplate& channelDialogTemplate() {
    return channelTemplate;
}
const DialogTemplate& tuningDialogTemplate() {
    return tuningTemplate;
}
const DialogTemplate& drumDialogTemplate() {
    return drumTemplate;
}
const DialogTemplate& assignDialogTemplate() {
    return assignTemplate;
}
const DialogTemplate& reverbDialogTemplate() {
    return reverbTemplate;
}
const DialogTemplate& chorusDialogTemplate() {
    return chorusTemplate;
}

void registerParamDialogs(HINSTANCE instance) {
    registerDialog(instance, channelTemplate);
    registerDialog(instance, tuningTemplate);
    registerDialog(instance, drumTemplate);
    registerDialog(instance, assignTemplate);
    registerDialog(instance, reverbTemplate);
    registerDialog(instance, chorusTemplate);
}

} // namespace orvialst
