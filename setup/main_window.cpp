// The main window's record, its buttons and the commands they give.
#include "main_window.h"

#include "editor_state.h"
#include "entry_list.h"
#include "fetch_command.h"
#include "file_commands.h"
#include "gs_encoder.h"
#include "ids.h"
#include "kxmidi_output_sink.h"
#include "messages.h"
#include "open_save_dialog.h"
#include "param_dialog.h"
#include "param_dialog_seam.h"
#include "resources/button_pictures.h"
#include "resources/menus.h"

#include <kxdialog/info_box.h>
#include <kxmidi/keyboard.h>
#include <kxmidi/midi_output.h>

#include <win/bwcc.h>
#include <win/gdi.h>
#include <win/mmsystem.h>
#include <win/user.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace orvgs;

namespace orvialst {

using namespace win;

// The two file dialogs read editor.mainWindow when they are called, not when this record is built.
// That matters because the window state below builds its services at program start, before there
// is a main window. Only a dialog result of 1 counts as a chosen file.
MainWindowServices programServices() {
    return MainWindowServices{
        makeProgramParamDialog,
        [] { return runOpenSaveDialog(dlgOpenFile, editor.mainWindow) == 1; },
        [] { return runOpenSaveDialog(dlgSaveFile, editor.mainWindow) == 1; },
    };
}

namespace {

constexpr const char* mainClassName = "OrvialSet";

// An entry's index in buttonPlaces is also its index in MainWindowState::buttons, and mainButton
// relies on that. Some places are used twice on purpose: cmdEditEntry and cmdStoreEntry both sit
// at 349, 41, so only one of them may be visible at a time.
struct ButtonPlace {
    int id;
    int x, y, width, height;
};

// The order of creation; the last four are hidden at start.
constexpr ButtonPlace buttonPlaces[] = {
    {kindChannel, 0, 0, 82, 30},
    {kindDrum, 83, 0, 82, 30},
    {kindAssign, 166, 0, 82, 30},
    {kindTuning, 249, 0, 82, 30},
    {kindReverb, 332, 0, 82, 30},
    {kindChorus, 415, 0, 82, 30},
    {cmdEditEntry, 349, 41, 65, 30},
    {cmdSendEntry, 349, 76, 65, 30},
    {cmdSendChannels, 349, 107, 65, 30},
    {cmdOpenFile, 349, 142, 65, 30},
    {cmdNewList, 349, 173, 65, 30},
    {cmdMidiSetup, 349, 208, 65, 30},
    {cmdKeyboard, 349, 239, 65, 30},
    {cmdDeleteEntry, 415, 41, 65, 30},
    {cmdSendAll, 415, 76, 65, 30},
    {cmdSendDrums, 415, 107, 65, 30},
    {cmdSaveFile, 415, 142, 65, 30},
    {cmdQuit, 415, 173, 65, 30},
    {cmdInfo, 415, 208, 65, 30},
    {cmdToggleLayout, 415, 239, 65, 30},
    {cmdStoreEntry, 349, 41, 65, 30},
    {cmdBackToList, 415, 41, 65, 30},
    {cmdMenu, smallMargin + 105, 62, 65, 30}, // shown in the small layout only
    {cmdToggleLayoutSmall, smallMargin + 105, 93, 65, 30},
};
constexpr int buttonCount = static_cast<int>(std::size(buttonPlaces));

// The six buttons of the small layout that stand elsewhere in the large one: large place, small
// place. With Menü and the second Größe ändern they are all the small layout shows.
struct LayoutMove {
    int id;
    POINT large, small;
};
constexpr LayoutMove layoutMoves[] = {
    {kindChannel, {0, 0}, {smallMargin, 0}},
    {kindDrum, {83, 0}, {smallMargin, 31}},
    {kindReverb, {332, 0}, {smallMargin, 62}},
    {kindChorus, {415, 0}, {smallMargin, 93}},
    {cmdOpenFile, {349, 142}, {smallMargin + 105, 0}},
    {cmdSendAll, {415, 76}, {smallMargin + 105, 31}},
};

constexpr int largeWidth = 501, largeClientHeight = 279;
constexpr int smallWidth = smallWindowWidth, smallClientHeight = 126;

// The window's own state; the list, the output handle and the file name are the editor's
// (editor_state.h), shared with the encoder and the file commands.
struct MainWindowState {
    HINSTANCE instance = 0;
    int captionHeight = 0;
    HFONT listFont = 0;
    HWND buttons[buttonCount] = {};
    midiSetup_tag setupRecord{}; // phOut points at editor.midiOut
    HWND keyboard = 0;           // the keyboard window in mode 1, 0 when closed
    // Set only while editor.editEntry holds the entry being worked on; null means that the list is
    // in use.
    std::unique_ptr<OpenParamDialog> openDialog;
    MainWindowServices services = programServices();
};
MainWindowState self;

HFONT createListFont() {
    LOGFONT lf;
    lf.lfHeight = 18;
    lf.lfWidth = 7;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirect(&lf);
}

void show(int id, bool visible) {
    ShowWindow(mainButton(id), visible ? SW_SHOW : SW_HIDE);
}

int ask(const char* text, const char* caption) {
    return BWCCMessageBox(editor.mainWindow, text, caption, MB_YESNO | MB_ICONQUESTION);
}
void tell(const char* text, const char* caption) {
    BWCCMessageBox(editor.mainWindow, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// The record stays the same between calls and only the flags change. An opened output arrives in
// editor.midiOut through phOut, so callers test that handle afterwards instead of the return
// value.
int callSetup(UINT flags) {
    self.setupRecord.flags = flags;
    return midiSetup(editor.mainWindow, &self.setupRecord);
}

// Null stands for an empty list as well as for a row that yields no entry, so callers need a
// single test. With nothing selected the list box answers LB_ERR, which is -1, and that goes to
// entryForRow as it is.
SettingEntry* selectedEntry() {
    if (!editor.entryList) return nullptr;
    const auto row = static_cast<int>(SendMessage(editor.listBox, LB_GETCURSEL, 0, 0));
    return entryForRow(row);
}

// A keyboard the user has closed from its own window no longer counts as open; the output it
// shared is then closed as if the editor had closed the keyboard.
bool keyboardOpen() {
    if (self.keyboard && !IsWindow(self.keyboard)) {
        self.keyboard = 0;
        callSetup(MSF_CLOSE | MSF_OUTONLY);
    }
    return self.keyboard != 0;
}

// Asking keyboardOpen first keeps WM_CLOSE from going to a window the user has already closed. In
// that case keyboardOpen has released the output itself, so it is released once on either path.
void closeKeyboard() {
    if (!keyboardOpen()) return;
    SendMessage(self.keyboard, WM_CLOSE, 0, 0);
    self.keyboard = 0;
    callSetup(MSF_CLOSE | MSF_OUTONLY);
}

// The keyboard's place: right below the main window, at its left edge.
RECT keyboardRect() {
    // A main window with its left edge at 100 and its bottom at 400 gives the rectangle 100, 400,
    // 464, 469.
    RECT window{};
    GetWindowRect(editor.mainWindow, &window);
    return RECT{window.left, window.bottom, window.left + 364, window.bottom + 69};
}

// An open dialog stands where the list is, but narrower than the list: the list is hidden
// meanwhile, so that none of its rows or its selection shows beside the dialog.
void showList() {
    ShowWindow(editor.listBox, largeLayout() && !self.openDialog ? SW_SHOW : SW_HIDE);
}

// The buttons of the layout: in the small one only those inside the window, so that neither Tab
// nor a hot key reaches a button nobody sees; in the large one Eintrag and Liste in place of
// Ändern and Löschen while a dialog is open.
void showButtons(bool dialogOpen) {
    const bool large = largeLayout();
    for (const ButtonPlace& b : buttonPlaces) {
        bool shown = large;
        if (b.id == cmdMenu || b.id == cmdToggleLayoutSmall) shown = !large;
        for (const LayoutMove& m : layoutMoves)
            if (m.id == b.id) shown = true;
        if (b.id == cmdEditEntry || b.id == cmdDeleteEntry) shown = large && !dialogOpen;
        if (b.id == cmdStoreEntry || b.id == cmdBackToList) shown = large && dialogOpen;
        show(b.id, shown);
    }
}

void listButtons() {
    showList();
    showButtons(false);
}

void dialogButtons() {
    showButtons(true);
}

// The working entry belongs to the editor until storeFromDialog puts it into the list. Clearing
// the pointer lets a second call, or a call without an entry, do nothing.
void discardEditEntry() {
    delete editor.editEntry;
    editor.editEntry = nullptr;
}

// Removes the window and its object but leaves editor.editEntry alone; callers discard that
// themselves. The IsWindow test covers a dialog whose window has already gone.
void destroyOpenDialog() {
    if (!self.openDialog) return;
    if (const HWND w = self.openDialog->window(); w && IsWindow(w)) DestroyWindow(w);
    self.openDialog.reset();
}

// editEntry is ready: makes the dialog for the kind and tells an open keyboard about it.
void openParamDialog(int kind) {
    dialogButtons();
    self.openDialog = self.services.makeParamDialog(kind, editor.mainWindow);
    if (!self.openDialog) { // no dialog to be had: back to the list as it was
        discardEditEntry();
        listButtons();
        return;
    }
    showList();
    if (keyboardOpen()) {
        const HWND drumDialog = kind == kindDrum ? self.openDialog->window() : 0;
        SendMessage(self.keyboard, WM_COMMAND, keyCmdDrumDialog, static_cast<LPARAM>(drumDialog));
    }
}

void newEntry(int kind) {
    destroyOpenDialog(); // replaced without storing: its working entry goes too
    discardEditEntry();
    // The entry must exist before the dialog is made. If no dialog comes, openParamDialog deletes
    // it again.
    editor.editEntry = new SettingEntry;
    openParamDialog(kind);
}

void editSelected() {
    // An open dialog blocks this, so a double click in the list cannot replace an entry that is
    // being worked on. newEntry, by contrast, drops the open dialog and starts afresh.
    if (!editor.entryList || self.openDialog) return;
    const SettingEntry* row = selectedEntry();
    if (!row) return;
    discardEditEntry();
    editor.editEntry = new SettingEntry;
    // The dialog works on a copy, so going back leaves the list's row untouched. The link is cut
    // because the encoder takes a chain, and a send of this entry must end with it.
    copyEntry(editor.editEntry, row);
    editor.editEntry->next = nullptr;
    openParamDialog(row->kind);
}

// The MIDI Mapper's virtual port is kept open from the first send to it until the editor ends or
// another device is chosen: a port that came and went with each send could never be connected
// to, and what was sent through it reached nobody.
bool mapperOpen() {
    UINT id = 0;
    return editor.midiOut && midiOutGetID(editor.midiOut, &id) == MMSYSERR_NOERROR &&
           id == MIDI_MAPPER;
}

// A virtual port nobody is connected to takes the bytes and hands them to nobody: said instead
// of sending. A device answers MMSYSERR_NOTSUPPORTED (connected by nature); an error is left to
// the send, which tells it.
bool someoneListens(const char* caption) {
    char name[256] = {};
    BOOL connected = 0;
    if (midiOutGetVirtualPort(editor.midiOut, name, sizeof name, &connected) != MMSYSERR_NOERROR ||
        connected)
        return true;
    char text[512];
    std::snprintf(text, sizeof text, textNobodyConnected, name);
    tell(text, caption);
    return false;
}

// Steps 1..4 of a send: one entry (next = none) or the whole list.
void sendToDevice(const SettingEntry* entries, int onlyKind, const char* caption) {
    setDestination(toDevice);
    setMessageSelection(bothMessages);
    for (int kind = kindChannel; kind <= kindChorus; ++kind)
        includeKind(kind, onlyKind == 0 || kind == onlyKind);
    const bool shared = keyboardOpen();
    // Without the keyboard an output still open is the mapper's, kept from an earlier send.
    if (!shared && !editor.midiOut) callSetup(MSF_USEID | MSF_OUTONLY);
    if (editor.midiOut && someoneListens(caption)) {
        kxmidi::OutputSink device(editor.mainWindow, editor.midiOut);
        encodeEntries(entries, deviceDestination(&device), currentSelection());
    }
    if (!shared && editor.midiOut && !mapperOpen()) callSetup(MSF_CLOSE | MSF_OUTONLY);
}

void sendOne() {
    if (self.openDialog) {
        const int result = self.openDialog->collect();
        if (result == collectTooManyVoices) {
            BWCCMessageBox(editor.mainWindow, textVoiceTotal, captionError,
                           MB_OK | MB_ICONINFORMATION);
        } else if (result == collectDone && editor.editEntry) {
            if (isEmptyEntry(editor.editEntry)) {
                tell(textNoData, captionSendOne);
            } else {
                editor.editEntry->next = nullptr;
                sendToDevice(editor.editEntry, 0, captionSendOne);
                *editor.editEntry = SettingEntry{};
            }
        }
        return;
    }
    const SettingEntry* row = selectedEntry();
    if (!row) return;
    SettingEntry copy;
    copyEntry(&copy, row);
    copy.next = nullptr;
    sendToDevice(&copy, 0, captionSendOne);
}

void sendList(int onlyKind) {
    if (!editor.entryList) {
        tell(textNoData, captionSendList);
        return;
    }
    sendToDevice(editor.entryList, onlyKind, captionSendList);
}

void newList() {
    if (!editor.entryList) return;
    if (ask(textDeleteAll, captionDelete) == IDYES) clearEntries();
}

void deleteSelected() {
    // Nothing selected, nothing to delete: the question would only promise what cannot happen.
    SettingEntry* row = selectedEntry();
    if (!row) return;
    if (ask(textDeleteSelected, captionDelete) != IDYES) return;
    removeEntry(row);
    // An emptied list has nothing left to save and counts as saved. With entries remaining, the
    // deletion is an unsaved change that quit asks about.
    editor.listSaved = editor.entryList ? 0 : 1;
}

void toggleKeyboard() {
    if (keyboardOpen()) {
        closeKeyboard();
        return;
    }
    if (!editor.midiOut) callSetup(MSF_USEID | MSF_OUTONLY); // else the mapper's, kept
    if (!editor.midiOut) return;
    const HWND dialog = self.openDialog ? self.openDialog->window() : 0;
    self.keyboard =
        static_cast<HWND>(keyMain(editor.mainWindow, keyboardRect(), 1, &editor.midiOut, dialog));
}

void toggleLayout() {
    setLargeLayout(!largeLayout());
    const bool large = largeLayout();
    if (!large) closeKeyboard();
    const int width = large ? largeWidth : smallWidth;
    const int height = self.captionHeight + (large ? largeClientHeight : smallClientHeight);
    SetWindowPos(editor.mainWindow, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    for (const LayoutMove& m : layoutMoves) {
        const POINT at = large ? m.large : m.small;
        SetWindowPos(mainButton(m.id), 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    showList();
    showButtons(self.openDialog != nullptr);
    if (self.openDialog && self.openDialog->window()) placeParamDialog(self.openDialog->window());
}

void storeFromDialog(LPARAM how) {
    // For 0 and 1 the dialog is finished, so its object goes and the list's buttons return before
    // any question is asked. For 2 the dialog stays open and must find a working entry when this
    // returns.
    if (how == 0 || how == 1) {
        self.openDialog.reset();
        listButtons();
    }
    if (how == 0) {
        discardEditEntry();
        return;
    }
    // An entry that does not reach the list is deleted if the dialog is closed, but kept if it
    // stays, so that the user can go on changing it.
    const auto dropUnlessStaying = [how] {
        if (how != 2) discardEditEntry();
    };
    if (!editor.editEntry) return;
    if (isEmptyEntry(editor.editEntry)) {
        dropUnlessStaying();
        return;
    }
    editor.listSaved = 0;
    // On a yes the equal entry in the list makes way for the new one. On a no the list stays as it
    // is.
    if (SettingEntry* listed = findEqual(editor.editEntry)) {
        if (ask(textDuplicate, captionDuplicate) != IDYES) {
            dropUnlessStaying();
            return;
        }
        removeEntry(listed);
    }
    insertEntry(editor.editEntry);
    // The list now holds this object, so the pointer is replaced and not deleted. A dialog that
    // stays open gets a fresh entry; otherwise later changes would write into the one just listed.
    editor.editEntry = how == 2 ? new SettingEntry : nullptr;
}

// The device's answers join the list; while it is asked, neither the window, an open dialog nor
// the keyboard takes the user's input.
void fetchCommand() {
    const bool shared = keyboardOpen();
    const HWND dialog = self.openDialog ? self.openDialog->window() : 0;
    fetchFromDevice(self.setupRecord, shared, {editor.mainWindow, dialog, self.keyboard});
}

void showPopupMenu() {
    const HMENU menu = buildPopupMenu();
    if (!menu) return;
    // TrackPopupMenu wants screen coordinates, so the client area's top left corner is converted.
    // The chosen item comes back to the main window as WM_COMMAND and runs through command like a
    // button.
    POINT origin{0, 0};
    ClientToScreen(editor.mainWindow, &origin);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, origin.x, origin.y, 0, editor.mainWindow,
                   nullptr);
    DestroyMenu(menu);
}

LRESULT command(HWND hwnd, WPARAM id, LPARAM lParam);

// The shown and enabled button whose label marks this letter: buttons that share a place (Ändern
// and Eintrag, the two Größe ändern) are never shown together, so one at most.
void pressHotKey(HWND hwnd, char letter) {
    for (const ButtonLabel& b : buttonLabels()) {
        const HWND button = mainButton(b.id);
        if (hotKeyOf(b) != letter || !IsWindowVisible(button) || !IsWindowEnabled(button)) continue;
        command(hwnd, static_cast<WPARAM>(b.id), MAKELONG(button, BN_CLICKED));
        return;
    }
}

LRESULT command(HWND hwnd, WPARAM id, LPARAM lParam) {
    switch (static_cast<int>(id)) {
    case kindChannel:
    case kindDrum:
    case kindAssign:
    case kindTuning:
    case kindReverb:
    case kindChorus:
        newEntry(static_cast<int>(id));
        break;
    case cmdEditEntry:
        editSelected();
        break;
    case idListBox:
        if (HIWORD(lParam) == LBN_DBLCLK) editSelected();
        break;
    case cmdSendEntry:
        sendOne();
        break;
    case cmdSendChannels:
        sendList(kindChannel);
        break;
    case cmdSendAll:
        sendList(0);
        break;
    case cmdSendDrums:
        sendList(kindDrum);
        break;
    case cmdOpenFile:
        openFileCommand(self.services.openFileDialog);
        break;
    case cmdNewList:
        newList();
        break;
    case cmdMidiSetup:
        callSetup(editor.midiOut ? MSF_DIALOG | MSF_OUTONLY
                                 : MSF_DIALOG | MSF_USEID | MSF_OUTONLY | MSF_CHOOSEONLY);
        // Choosing with the mapper kept open opened the new device: it is opened for each
        // send, as any device but the mapper is.
        if (!keyboardOpen() && editor.midiOut && !mapperOpen()) callSetup(MSF_CLOSE | MSF_OUTONLY);
        break;
    case cmdKeyboard:
        toggleKeyboard();
        break;
    case cmdFetchFromDevice:
        fetchCommand();
        break;
    case cmdDeleteEntry:
        deleteSelected();
        break;
    case cmdSaveFile:
        saveFileCommand(self.services.saveFileDialog);
        break;
    case cmdQuit:
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case cmdInfo:
        dlgInfo(LoadIcon(self.instance, MAKEINTRESOURCE(programIconId)), programName, infoVersion,
                infoNotice);
        break;
    case cmdToggleLayout:
    case cmdToggleLayoutSmall:
        toggleLayout();
        break;
    case cmdStoreEntry:
        if (self.openDialog && self.openDialog->window())
            SendMessage(self.openDialog->window(), WM_COMMAND, cmdStoreEntry, 0);
        break;
    case cmdBackToList:
        if (!self.openDialog) break;
        destroyOpenDialog();
        storeFromDialog(0);
        break;
    case cmdFromDialog:
        storeFromDialog(lParam);
        break;
    case cmdMenu:
        showPopupMenu();
        break;
    default:
        break;
    }
    return 0;
}

// The list's keys as users of such programs expect them: Enter edits the row, Entf deletes it.
LRESULT listKey(HWND hwnd, WPARAM key) {
    switch (key) {
    case VK_RETURN:
        command(hwnd, cmdEditEntry, 0);
        return -2;
    case VK_DELETE:
        command(hwnd, cmdDeleteEntry, 0);
        return -2;
    default:
        return -1;
    }
}

// The same places as when the dialog and the keyboard opened, so they keep their distance.
void followMove() {
    if (self.openDialog && self.openDialog->window()) placeParamDialog(self.openDialog->window());
    if (keyboardOpen()) {
        // Only the corner is used and the size is kept. SWP_NOACTIVATE leaves the focus where it
        // is while the main window is being dragged.
        const RECT r = keyboardRect();
        SetWindowPos(self.keyboard, 0, r.left, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void quit(HWND hwnd) {
    // Both questions that can stop the program come before anything is deleted, so after a no the
    // window carries on with its list intact.
    if (editor.entryList && editor.listSaved == 0 && ask(textQuitUnsaved, captionQuit) != IDYES)
        return;
    if (editor.midiOut) {
        const MMRESULT error = midiOutClose(editor.midiOut);
        if (error != MMSYSERR_NOERROR) {
            midiError(hwnd, error);
            if (ask(textQuitAnyway, captionIgnoreWarning) != IDYES) return;
        }
        // The output is closed directly here, so the keyboard is shut below by a plain WM_CLOSE
        // instead of closeKeyboard, which would ask for the output to be closed once more.
        editor.midiOut = 0;
    }
    clearEntries();
    DeleteObject(self.listFont);
    self.listFont = 0;
    if (self.keyboard && IsWindow(self.keyboard)) SendMessage(self.keyboard, WM_CLOSE, 0, 0);
    self.keyboard = 0;
    destroyOpenDialog();
    discardEditEntry();
    for (HWND& b : self.buttons) {
        DestroyWindow(b);
        b = 0;
    }
    DestroyWindow(editor.listBox);
    editor.listBox = 0;
    // This sends WM_DESTROY to mainWindowProc, which posts the quit message that ends the message
    // loop.
    DestroyWindow(hwnd);
    editor.mainWindow = 0;
}

} // namespace

HWND mainButton(int id) {
    // An id that is not in the table gives 0, and so does a listed one before its button is
    // created or after quit has destroyed it.
    for (int i = 0; i < buttonCount; ++i)
        if (buttonPlaces[i].id == id) return self.buttons[i];
    return 0;
}

HWND keyboardWindow() {
    return keyboardOpen() ? self.keyboard : 0;
}

midiSetup_tag& mainMidiSetup() {
    return self.setupRecord;
}

MainWindowServices& mainWindowServices() {
    return self.services;
}

HWND createMainWindow(HINSTANCE instance, int cmdShow) {
    self.instance = instance;
    self.keyboard = 0; // nothing of an earlier window in this process is taken over
    self.openDialog.reset();
    self.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    registerProgramIcon(instance);
    registerButtonPictures(instance);

    WNDCLASS wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = mainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(programIconId));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = mainClassName;
    RegisterClass(&wc); // already registered by an earlier run of this process: kept

    const HWND main = CreateWindow(
        mainClassName, programName, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
        CW_USEDEFAULT, largeWidth, self.captionHeight + largeClientHeight, 0, 0, instance, nullptr);
    if (!main) return 0;
    editor.mainWindow = main;
    // The card is looked for once the window is shown; the devices are listed meanwhile (from
    // here on nothing ends the program before that look, which waits for the list).
    midiOutLookAhead();
    editor.listBox = CreateWindow("LISTBOX", "Liste",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                      LBS_SORT | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT,
                                  17, 49, 314, 218, main, idListBox, instance, nullptr);
    for (int i = 0; i < buttonCount; ++i) {
        const ButtonPlace& b = buttonPlaces[i];
        self.buttons[i] = CreateWindow("BORBTN", "", WS_CHILD | WS_VISIBLE, b.x, b.y, b.width,
                                       b.height, main, static_cast<HMENU>(b.id), instance, nullptr);
    }
    for (int id : {cmdMenu, cmdToggleLayoutSmall, cmdStoreEntry, cmdBackToList})
        show(id, false);
    self.listFont = createListFont();
    SendMessage(editor.listBox, WM_SETFONT, self.listFont, 0);

    ShowWindow(main, cmdShow);
    UpdateWindow(main);

    editor.midiOut = 0;
    self.setupRecord = midiSetup_tag{};
    self.setupRecord.phIn = nullptr;
    self.setupRecord.phOut = &editor.midiOut;
    self.setupRecord.outDevice = 0;
    callSetup(MSF_FINDONLY | MSF_CHOOSEONLY | MSF_OUTONLY);

    setLargeLayout(true);
    std::strcpy(editor.filePath, "*.orv");
    return main;
}

LRESULT mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return command(hwnd, wParam, lParam);
    case WM_MOVE:
        followMove();
        return 0;
    case WM_CLOSE:
        quit(hwnd);
        return 0;
    case WM_DESTROY:
    case WM_QUIT:
        PostQuitMessage(0);
        return 0;
    case WM_VKEYTOITEM:
        return listKey(hwnd, wParam);
    case WM_SYSCOMMAND:
        // Alt: the window has no menu bar, so the menu key opens the pop-up menu; Alt and a
        // letter presses the button that letter is the hot key of.
        if ((wParam & 0xFFF0) == SC_KEYMENU) {
            if (lParam == 0)
                showPopupMenu();
            else
                pressHotKey(hwnd, static_cast<char>(lParam));
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace orvialst
