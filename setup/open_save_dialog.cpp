// The open and save dialogs 123 and 133 and DLGFILEPROC, which serves them.
#include "open_save_dialog.h"

#include "editor_state.h"
#include "instance.h"
#include "messages.h"
#include "resources/file_dialogs.h"

#include <win/bwcc.h>
#include <win/dirlist.h>
#include <win/files.h>
#include <win/kernel.h>
#include <win/user.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

using namespace orvgs;

namespace orvialst {

using namespace win;

OpenSaveDialog* boundFileDialog = nullptr;

namespace {

constexpr int idName = 120;
constexpr int idPath = 121;
constexpr int idList = 115;
constexpr int radioSettings = 125, radioMidi = 126, radioSysex = 128;
constexpr int radioBoth = 123, radioSysexOnly = 122, radioControllersOnly = 124;
constexpr std::size_t nameMax = 100;

struct FileType {
    int radio;
    const char* extension;
};
constexpr FileType fileTypes[] = {
    {radioMidi, ".mid"}, {radioSysex, ".syx"}, {radioSettings, ".orv"}};

// Cuts longer text silently, and the target needs max + 1 bytes: nameMax is 100 for the 101 bytes
// of fileName.
void copyCut(char* to, const std::string& from, std::size_t max) {
    const std::size_t n = std::min(from.size(), max);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// Where the file part of a name begins: after its last "\", else after its last ":"; npos when
// the name has no folder.
std::size_t folderEnd(const std::string& name) {
    std::size_t cut = name.rfind('\\');
    if (cut == std::string::npos) cut = name.rfind(':');
    return cut == std::string::npos ? cut : cut + 1;
}

// Makes the folder ("sub\", "..\", "c:\daten\", "d:") the current one, listing nothing; false,
// with nothing changed, when it cannot be entered.
bool enterFolder(const std::string& folder) {
    std::string spec = folder + "*.*";
    return DlgDirList(0, spec.data(), 0, 0, 0) != 0;
}

} // namespace

OpenSaveDialog::OpenSaveDialog(int id, char* path) : DialogObject(id), filePath(path) {}

OpenSaveDialog::~OpenSaveDialog() {
    if (boundFileDialog == this) boundFileDialog = nullptr;
}

// The separator stays outside the part: "a:lied.mid" gives "lied.mid", while "midi\" becomes
// "midi\*" and gives "*". The argument itself changes in the second case, so callers pass a copy
// of fileName.
std::string OpenSaveDialog::filePart(std::string& name) {
    std::size_t cut = name.rfind('\\');
    if (cut == std::string::npos) cut = name.rfind(':');
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    if (start == name.size()) name += '*';
    return name.substr(start);
}

std::size_t OpenSaveDialog::extensionOf(const std::string& name) {
    // Like filePart, without appending: an empty file part has no extension.
    std::size_t cut = name.rfind('\\');
    if (cut == std::string::npos) cut = name.rfind(':');
    // The search starts behind the directory, so the dot in "a.b\lied" is no extension.
    const std::size_t dot = name.find('.', cut == std::string::npos ? 0 : cut + 1);
    return dot == std::string::npos ? name.size() : dot;
}

void OpenSaveDialog::setFileName(const std::string& name) {
    copyCut(fileName, name, nameMax);
}

void OpenSaveDialog::selectWholeName() {
    SendDlgItemMessage(hDlg, idName, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

void OpenSaveDialog::showName() {
    // Shown as it is spelled: what the field shows is what OK takes as the file's name.
    SetDlgItemText(hDlg, idName, fileName);
    selectWholeName();
    // Text the program sets does not notify, so OK follows the shown name here as well.
    EnableWindow(GetDlgItem(hDlg, IDOK), fileName[0] != '\0');
}

const char* OpenSaveDialog::defaultExtension() const {
    if (isSave() && IsDlgButtonChecked(hDlg, radioMidi)) return ".mid";
    if (isSave() && IsDlgButtonChecked(hDlg, radioSysex)) return ".syx";
    return ".orv";
}

void OpenSaveDialog::selectFileType(int typeRadio) {
    selectFileType(typeRadio, true, false);
}

void OpenSaveDialog::selectFileType(int typeRadio, bool setRadios, bool keepFolder) {
    if (isSave() && setRadios) {
        for (int radio : {radioSettings, radioMidi, radioSysex})
            CheckDlgButton(hDlg, radio, radio == typeRadio);
        const bool midi = typeRadio == radioMidi, sysex = typeRadio == radioSysex;
        CheckDlgButton(hDlg, radioBoth, midi);
        CheckDlgButton(hDlg, radioSysexOnly, sysex);
        CheckDlgButton(hDlg, radioControllersOnly, 0);
        EnableWindow(GetDlgItem(hDlg, radioBoth), midi);
        EnableWindow(GetDlgItem(hDlg, radioControllersOnly), midi);
        EnableWindow(GetDlgItem(hDlg, radioSysexOnly), midi || sysex);
    }
    const char* extension = ".orv";
    for (const FileType& t : fileTypes)
        if (t.radio == typeRadio) extension = t.extension;
    std::string name = fileName;
    std::string part = filePart(name);
    part = part.substr(0, part.find('.'));
    const std::size_t cut = folderEnd(name);
    const std::string folder = keepFolder && cut != std::string::npos ? name.substr(0, cut) : "";
    setFileName(folder + part + extension);
}

void OpenSaveDialog::typeFromName() {
    const std::string name = fileName;
    const std::string extension = name.substr(extensionOf(name));
    for (const FileType& t : fileTypes)
        if (::strcasecmp(extension.c_str(), t.extension) == 0) {
            // A name of the type already ticked keeps the content chosen for it; otherwise OK
            // with "lied.mid" would always undo "nur Controller". A typed folder stays: the
            // file is meant there, not in the listed directory.
            selectFileType(t.radio, !(isSave() && IsDlgButtonChecked(hDlg, t.radio)), true);
            return;
        }
}

bool OpenSaveDialog::listDirectory() {
    std::string pattern = fileName;
    // A bare "lied" is listed as "lied.orv", or with the extension of the chosen type when saving.
    // fileMask below is taken from fileName without that addition.
    if (extensionOf(pattern) == pattern.size()) pattern += defaultExtension();
    char spec[160] = {};
    copyCut(spec, pattern, sizeof spec - 1);
    if (DlgDirList(hDlg, spec, idList, idPath, DDL_DRIVES | DDL_DIRECTORY)) {
        // On success DlgDirList has also made the named directory the current one, so just the
        // file part is kept: "midi\*.mid" leaves "*.mid" as mask and name.
        std::string name = fileName;
        copyCut(fileMask, filePart(name), nameMax);
        std::strcpy(fileName, fileMask);
        showName();
        return true;
    }
    // After a failure the list shows the current directory again, while fileName and fileMask keep
    // their values for the caller.
    std::strcpy(spec, "*");
    std::strcat(spec, defaultExtension());
    DlgDirList(hDlg, spec, idList, idPath, DDL_DRIVES | DDL_DIRECTORY);
    return false;
}

void OpenSaveDialog::init() {
    // A typed name may be a whole host path: as long as the host allows, not as DOS did.
    SendDlgItemMessage(hDlg, idName, EM_LIMITTEXT, PATH_MAX - 1, 0);
    for (int kind = 100; kind <= 105; ++kind)
        CheckDlgButton(hDlg, kind, 1);
    // The folder of the file read or written last, however long its whole name: the dialog
    // starts there, wherever an earlier dialog was left.
    std::string start = filePath;
    if (const std::size_t cut = folderEnd(start);
        cut != std::string::npos && enterFolder(start.substr(0, cut)))
        start = start.substr(cut);
    setFileName(start);
    showName();
    if (isSave()) typeFromName();
    listDirectory();
    selectWholeName();
    SetFocus(GetDlgItem(hDlg, idName));
}

void OpenSaveDialog::tell(const char* text) {
    BWCCMessageBox(hDlg, text, isSave() ? captionSave : captionOpen, MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// The current directory as the host spells it; the one the dialog shows is lowered, and a file
// named by it would land in a "lieder" beside the "Lieder" it was chosen in.
std::string currentFolder() {
    std::string out = "a:\\";
    out[0] = static_cast<char>(out[0] + dosGetDisk());
    std::vector<char> dir(4096);
    if (dosGetCurDir(0, dir.data(), static_cast<int>(dir.size()))) out += dir.data();
    return out;
}

} // namespace

bool OpenSaveDialog::takeChosen(const std::string& chosen) {
    if (!isSave()) {
        // Said here, the user can correct the name at once.
        std::FILE* f = dosOpen(chosen.c_str(), "rb");
        if (!f) {
            tell(errno == ENOENT ? textFileMissing : textFileNoAccess);
            return false;
        }
        std::fclose(f);
    }
    // The whole name, so that the next dialog starts in the file's folder and the file is found
    // wherever a cancelled dialog leaves the current directory.
    const std::size_t cut = folderEnd(chosen);
    std::string whole = chosen;
    if (cut == std::string::npos || enterFolder(chosen.substr(0, cut))) {
        std::string folder = currentFolder();
        if (folder.empty() || folder.back() != '\\') folder += '\\';
        const std::string bare = cut == std::string::npos ? chosen : chosen.substr(cut);
        // Too long for the buffer, the bare name in the folder just entered says the same.
        whole = folder.size() + bare.size() < PATH_MAX ? folder + bare : bare;
    } else if (isSave()) {
        tell(textFolderUnreachable);
        return false;
    }
    // Kept as typed: lowered, "NeuesLied.orv" would be created, or "Lied.orv" saved, as lied.orv.
    copyCut(filePath, whole, PATH_MAX - 1);
    return true;
}

std::int16_t OpenSaveDialog::takeLongName(const std::string& typed) {
    // As the steps for a short name, on the whole name: a folder is entered, a file is chosen.
    const std::size_t cut = folderEnd(typed);
    if (enterFolder(cut == typed.size() ? typed : typed + "\\")) {
        setFileName(fileMask);
        listDirectory();
        return 0;
    }
    setFileName(cut == std::string::npos ? typed : typed.substr(cut));
    typeFromName();
    std::string chosen = typed;
    if (extensionOf(chosen) == chosen.size()) chosen += defaultExtension();
    if (takeChosen(chosen)) return 1;
    showName();
    SetFocus(GetDlgItem(hDlg, idName));
    return 0;
}

std::int16_t OpenSaveDialog::collect() {
    std::string typed(static_cast<std::size_t>(GetWindowTextLength(GetDlgItem(hDlg, idName))),
                      '\0');
    GetDlgItemText(hDlg, idName, typed.data(), static_cast<int>(typed.size() + 1));
    typed.resize(std::strlen(typed.c_str()));
    // A name that begins with "/" is the host's own: the file of that path on drive c:.
    if (!typed.empty() && typed[0] == '/') {
        std::replace(typed.begin(), typed.end(), '/', '\\');
        typed = "c:" + typed;
    }
    const bool wildcard = typed.find_first_of("*?") != std::string::npos;
    if (typed.size() > nameMax && !wildcard) {
        const std::int16_t taken = takeLongName(typed);
        if (taken != 1) return taken;
        return acceptChoices();
    }
    setFileName(typed);
    typeFromName();
    const std::size_t n = std::strlen(fileName);

    const bool endsInSeparator = n > 0 && fileName[n - 1] == '\\';
    if (std::strpbrk(fileName, "*?") || endsInSeparator) {
        if (endsInSeparator) setFileName(std::string(fileName) + fileMask);
        if (!listDirectory()) {
            selectWholeName();
            SetFocus(GetDlgItem(hDlg, idName));
        }
        return 0;
    }
    // A directory's name moves the dialog into it, showing the mask again.
    setFileName(std::string(fileName) + "\\" + fileMask);
    if (listDirectory()) return 0;

    fileName[n] = '\0';
    // A name without an extension gets the one of the chosen type.
    std::string chosen = fileName;
    if (extensionOf(chosen) == chosen.size()) chosen += defaultExtension();
    if (!takeChosen(chosen)) {
        selectWholeName();
        SetFocus(GetDlgItem(hDlg, idName));
        return 0;
    }
    return acceptChoices();
}

std::int16_t OpenSaveDialog::acceptChoices() {
    if (isSave()) {
        setMessageSelection(IsDlgButtonChecked(hDlg, radioSysexOnly)         ? sysexOnly
                            : IsDlgButtonChecked(hDlg, radioControllersOnly) ? controllersOnly
                                                                             : bothMessages);
        setMidiFileFormat(IsDlgButtonChecked(hDlg, radioMidi) != 0);
        if (IsDlgButtonChecked(hDlg, radioSysex)) setDestination(toSysexFile);
    }
    for (int kind = 100; kind <= 105; ++kind)
        includeKind(kind, IsDlgButtonChecked(hDlg, kind) != 0);
    return 1;
}

std::int16_t OpenSaveDialog::command(int id, HWND /*control*/, UINT code) {
    switch (id) {
    case IDOK:
        if (collect() == 1) EndDialog(hDlg, 1);
        return 1;
    case IDCANCEL:
        EndDialog(hDlg, 2);
        return 1;
    case idName:
        if (code == EN_CHANGE) {
            EnableWindow(GetDlgItem(hDlg, IDOK),
                         SendDlgItemMessage(hDlg, idName, WM_GETTEXTLENGTH, 0, 0) > 0);
        } else if (code == EN_KILLFOCUS) {
            GetDlgItemText(hDlg, idName, fileName, nameMax + 1);
            typeFromName();
        }
        return 0;
    case idList:
        // Posted, so OK is handled after the lines below have put the selected entry into the name
        // field, which collect reads.
        if (code == LBN_DBLCLK) PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            char selected[128] = {};
            DlgDirSelect(hDlg, selected, idList);
            setFileName(selected);
            showName();
            typeFromName();
        } else if (code == LBN_KILLFOCUS) {
            SendDlgItemMessage(hDlg, idList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        return 0;
    case radioSettings:
    case radioMidi:
    case radioSysex:
        if (code == BN_CLICKED && IsDlgButtonChecked(hDlg, id)) {
            selectFileType(id);
            showName();
            listDirectory();
        }
        return 0;
    default:
        return 0;
    }
}

extern "C" BOOL DLGFILEPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        boundFileDialog = reinterpret_cast<OpenSaveDialog*>(lParam);
        if (!boundFileDialog) return 1;
        boundFileDialog->hDlg = hDlg;
        boundFileDialog->init();
        return 1;
    }
    OpenSaveDialog* dialog = boundFileDialog;
    // Windows sends messages such as WM_SETFONT before WM_INITDIALOG, when no object is bound to
    // this window yet.
    if (!dialog || dialog->hDlg != hDlg) return 0;
    if (message == WM_COMMAND)
        return dialog->command(wParam, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam));
    return 0;
}

int runOpenSaveDialog(int id, HWND parent) {
    const HINSTANCE instance = programInstance();
    static const bool registered = [instance] {
        registerFileDialogs(instance);
        return true;
    }();
    (void)registered;
    OpenSaveDialog dialog(id, editor.filePath);
    return BWCCDialogBoxParam(instance, dialog.templateName, parent,
                              reinterpret_cast<DLGPROC>(dialog.dlgProcInstance),
                              reinterpret_cast<LPARAM>(&dialog));
}

} // namespace orvialst
