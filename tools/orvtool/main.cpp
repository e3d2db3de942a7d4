// orvtool: the setup editor's file work without its window, for scripts and machines without a
// screen. It runs the editor's own reader and writers on a hidden list box, so what it writes is
// byte for byte what the editor saves for the same list and choices.
#include "editor_state.h"
#include "entry_list.h"
#include "export_files.h"
#include "file_results.h"
#include "gs_encoder.h"
#include "messages.h"
#include "settings_file.h"

#include <win/bwcc.h>
#include <win/console.h>
#include <win/mmsystem.h>
#include <win/user.h>

#include <kxmidi/midi_setup.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

const char* const helpMain =
    "Aufruf: orvtool BEFEHL [OPTIONEN] ...\n"
    "\n"
    "Befehle:\n"
    "  export   eine Set-Up Datei (.orv) als MIDI-Datei (.mid) oder SysEx-Datei (.syx) speichern\n"
    "  list     die Einträge einer Set-Up Datei so ausgeben, wie die Liste sie zeigt\n"
    "  ports    die MIDI-Ausgabegeräte ausgeben\n"
    "  send     die Einträge einer Set-Up Datei an ein MIDI-Gerät senden (wie \"Alles senden\")\n"
    "\n"
    "orvtool BEFEHL --help zeigt die Optionen eines Befehls.\n"
    "Meldungen erscheinen als \"Titel: Text\" auf der Fehlerausgabe; es öffnet sich kein Fenster.\n"
    "Rückgabewert: 0 erfolgreich, 1 Fehler, 2 falscher Aufruf.\n";

const char* const helpExport =
    "Aufruf: orvtool export [--messages both|sysex|controllers] [--kinds K,K,...]\n"
    "                       [--force] [--replace-duplicates] EIN.orv AUS.mid|AUS.syx\n"
    "\n"
    "Liest EIN.orv in eine leere Liste und schreibt sie so, wie \"Speichern\" des Editors es\n"
    "für dieselbe Liste und dieselbe Auswahl tut. Das Format folgt der Endung von AUS (.mid\n"
    "oder .syx, Groß-/Kleinschreibung egal).\n"
    "\n"
    "  --messages M   both (Vorgabe): System Exclusive und Controller; sysex; controllers.\n"
    "                 Eine .syx-Datei enthält immer nur System Exclusive.\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105); Vorgabe: alle sechs.\n"
    "  --force        eine vorhandene Datei AUS überschreiben; ohne diese Option wird sie\n"
    "                 nicht angetastet und orvtool endet mit 1.\n"
    "  --replace-duplicates\n"
    "                 enthält EIN.orv gleiche Einträge mehrfach, ersetzt der spätere den\n"
    "                 früheren; Vorgabe: der erste bleibt.\n";

const char* const helpList = "Aufruf: orvtool list [--kinds K,...] [--replace-duplicates] EIN.orv\n"
                             "\n"
                             "Gibt je Eintrag eine Zeile aus, wie die Liste des Editors sie zeigt\n"
                             "(mit Tabulatoren) und in ihrer Reihenfolge.\n"
                             "  --kinds K,...  nur diese Eintragsarten (100 bis 105).\n"
                             "  --replace-duplicates  wie bei export.\n";

const char* const helpPorts = "Aufruf: orvtool ports\n"
                              "\n"
                              "Gibt je MIDI-Ausgabegerät eine Zeile aus: Nummer, Tabulator, Name.\n"
                              "Der MIDI Mapper erscheint als 65535, wenn er verfügbar ist.\n";

const char* const helpSend =
    "Aufruf: orvtool send [--device NUMMER|NAME] [--kinds K,...] [--replace-duplicates] EIN.orv\n"
    "\n"
    "Sendet alle Einträge von EIN.orv wie \"Alles senden\" des Editors: erst alle System-\n"
    "Exclusive-Meldungen, dann alle Controller.\n"
    "  --device D     dieses Ausgabegerät (Nummer oder Name wie bei orvtool ports);\n"
    "                 Vorgabe: automatisch öffnen, die VAV-10 Karte zuerst.\n"
    "  --kinds K,...  nur diese Eintragsarten (100 bis 105).\n"
    "  --replace-duplicates  wie bei export.\n";

// What the boxes of one run answered and showed.
struct BoxPolicy {
    bool overwrite = false;         // Yes to the overwrite question
    bool replaceDuplicates = false; // Yes to the duplicate question
    bool notOurFile = false;
    bool overwriteDeclined = false;
    int shown = 0; // every box so far
};
BoxPolicy policy;

std::string oneLine(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += *p;
        }
    }
    return out;
}

int answerBox(win::HWND, const char* text, const char* caption, win::UINT style) {
    std::fprintf(stderr, "%s: %s\n", caption, oneLine(text).c_str());
    ++policy.shown;
    if (std::strcmp(text, textNotOurFile) == 0) policy.notOurFile = true;
    switch (style & win::MB_TYPEMASK) {
    case win::MB_OK:
        return win::IDOK;
    case win::MB_OKCANCEL:
        return win::IDCANCEL;
    default:
        break;
    }
    if (std::strcmp(text, textFileExists) == 0) {
        if (!policy.overwrite) policy.overwriteDeclined = true;
        return policy.overwrite ? win::IDYES : win::IDNO;
    }
    if (std::strcmp(text, textDuplicate) == 0)
        return policy.replaceDuplicates ? win::IDYES : win::IDNO;
    return win::IDNO;
}

void tellBox(const char* text, const char* caption) {
    win::BWCCMessageBox(editor.mainWindow, text, caption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

void usageError(const std::string& text) {
    std::fprintf(stderr, "orvtool: %s\n", text.c_str());
}

// The list box the entry list needs: a top-level window that is never shown, with the list as
// its child.
bool makeHiddenList() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "OrvtoolHidden";
    win::RegisterClass(&wc);
    editor.mainWindow =
        win::CreateWindow("OrvtoolHidden", "orvtool", win::WS_OVERLAPPED | win::WS_CAPTION, 0, 0,
                          501, 300, 0, 0, 0, nullptr);
    if (!editor.mainWindow) return false;
    editor.listBox = win::CreateWindow("LISTBOX", "Liste",
                                       win::WS_CHILD | win::WS_VSCROLL | win::LBS_NOTIFY |
                                           win::LBS_SORT | win::LBS_USETABSTOPS,
                                       17, 49, 314, 218, editor.mainWindow, 300, 0, nullptr);
    return editor.listBox != 0;
}

void closeList() {
    clearEntries();
    if (editor.mainWindow) win::DestroyWindow(editor.mainWindow);
    editor.mainWindow = editor.listBox = 0;
}

bool setFilePath(const std::string& path) {
    if (path.size() >= sizeof editor.filePath) {
        usageError("Der Dateiname ist zu lang (höchstens 127 Zeichen): " + path);
        return false;
    }
    std::strcpy(editor.filePath, path.c_str());
    return true;
}

// "100,103" into kind bits; false (after telling why) for anything else.
bool parseKinds(const std::string& text, std::uint8_t* bits) {
    *bits = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        const int kind = digits && item.size() <= 3 ? std::atoi(item.c_str()) : 0;
        if (kind < kindChannel || kind > kindChorus) {
            usageError("Ungültige Eintragsart \"" + item + "\" (erlaubt sind 100 bis 105).");
            return false;
        }
        *bits |= static_cast<std::uint8_t>(1u << (kind - kindChannel));
        at = comma + 1;
    }
    return true;
}

struct Options {
    std::vector<std::string> files;
    std::string messages;
    std::uint8_t kinds = allKinds;
    std::string device;
    bool help = false;
};

// Options any command may take; a command refuses what it has no use for.
bool parseOptions(int argc, char** argv, const std::vector<std::string>& allowed, Options* o) {
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto takes = [&](const char* name) {
            return a == name && std::find(allowed.begin(), allowed.end(), name) != allowed.end();
        };
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                usageError("Zu " + a + " fehlt der Wert.");
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (takes("--messages")) {
            if (!value(&o->messages)) return false;
            if (o->messages != "both" && o->messages != "sysex" && o->messages != "controllers") {
                usageError("--messages erwartet both, sysex oder controllers.");
                return false;
            }
        } else if (takes("--kinds")) {
            if (!value(&v) || !parseKinds(v, &o->kinds)) return false;
        } else if (takes("--device")) {
            if (!value(&o->device)) return false;
        } else if (takes("--force")) {
            policy.overwrite = true;
        } else if (takes("--replace-duplicates")) {
            policy.replaceDuplicates = true;
        } else if (a.size() > 1 && a[0] == '-') {
            usageError("Unbekannte Option " + a + ".");
            return false;
        } else {
            o->files.push_back(a);
        }
    }
    return true;
}

// Reads a settings file into the empty list, with only the chosen kinds; false after an error
// has been told.
bool readInput(const std::string& path, std::uint8_t kinds) {
    if (!setFilePath(path)) return false;
    editor.kindFilter = static_cast<std::uint8_t>((editor.kindFilter & ~allKinds) | kinds);
    if (readSettingsFile() == 0) {
        tellBox(textOpenFailed, captionError);
        return false;
    }
    return !policy.notOurFile;
}

// Reads the whole file as the editor's list, then includes only the chosen kinds in what is
// written or sent, as the save dialog's check boxes do. An empty list is refused as the editor
// refuses it.
bool readWholeList(const std::string& path, std::uint8_t kinds, const char* emptyCaption) {
    if (!readInput(path, allKinds)) return false;
    if (!editor.entryList) {
        tellBox(textNoData, emptyCaption);
        return false;
    }
    editor.kindFilter = static_cast<std::uint8_t>((editor.kindFilter & ~allKinds) | kinds);
    return true;
}

std::string lowerExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

int exportCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {"--messages", "--kinds", "--force", "--replace-duplicates"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpExport, stdout);
        return exitOk;
    }
    if (o.files.size() != 2) {
        usageError("export erwartet eine Eingabe- und eine Ausgabedatei (orvtool export --help).");
        return exitUsage;
    }
    const std::string ext = lowerExtension(o.files[1]);
    const bool midiFile = ext == ".mid";
    if (!midiFile && ext != ".syx") {
        usageError("Die Ausgabedatei muss auf .mid oder .syx enden: " + o.files[1]);
        return exitUsage;
    }
    if (!midiFile && o.messages == "controllers") {
        usageError("Eine SysEx-Datei (.syx) enthält nur System-Exclusive-Meldungen; "
                   "--messages controllers ist dafür nicht möglich.");
        return exitUsage;
    }
    if (!makeHiddenList()) return exitFailed;
    int rc = exitOk;
    if (!readWholeList(o.files[0], o.kinds, captionSave)) {
        rc = exitFailed;
    } else if (setFilePath(o.files[1])) {
        setMessageSelection(o.messages == "sysex"         ? sysexOnly
                            : o.messages == "controllers" ? controllersOnly
                                                          : bothMessages);
        const WriteResult result = midiFile ? writeMidiFile() : writeSysexFile();
        if (result == WriteResult::failed) {
            tellBox(textSaveFailed, captionError);
            rc = exitFailed;
        } else if (result == WriteResult::declined) {
            if (policy.overwriteDeclined)
                usageError("Die Ausgabedatei existiert bereits und bleibt unverändert; "
                           "--force überschreibt sie.");
            rc = exitFailed;
        }
    } else {
        rc = exitUsage;
    }
    closeList();
    return rc;
}

int listCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {"--kinds", "--replace-duplicates"}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpList, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError("list erwartet eine Set-Up Datei (orvtool list --help).");
        return exitUsage;
    }
    if (!makeHiddenList()) return exitFailed;
    int rc = exitOk;
    if (readInput(o.files[0], o.kinds)) {
        const auto rows = win::SendMessage(editor.listBox, win::LB_GETCOUNT, 0, 0);
        for (win::LRESULT i = 0; i < rows; ++i) {
            char text[256] = {};
            win::SendMessage(editor.listBox, win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                             reinterpret_cast<win::LPARAM>(text));
            std::printf("%s\n", text);
        }
    } else {
        rc = exitFailed;
    }
    closeList();
    return rc;
}

int portsCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpPorts, stdout);
        return exitOk;
    }
    if (!o.files.empty()) {
        usageError("ports erwartet keine Dateien.");
        return exitUsage;
    }
    const win::UINT n = win::midiOutGetNumDevs();
    for (win::UINT id = 0; id < n; ++id) {
        win::MIDIOUTCAPS caps;
        const bool ok = win::midiOutGetDevCaps(id, &caps, sizeof caps) == win::MMSYSERR_NOERROR;
        std::printf("%u\t%s\n", id, ok ? caps.szPname : "Unbekannter/defekter Treiber");
    }
    win::MIDIOUTCAPS mapper;
    if (win::midiOutGetDevCaps(win::MIDI_MAPPER, &mapper, sizeof mapper) == win::MMSYSERR_NOERROR)
        std::printf("%u\t%s\n", static_cast<unsigned>(win::MIDI_MAPPER), mapper.szPname);
    return exitOk;
}

// The output id for --device: a number as given, or the id whose name is exactly NAME.
bool findDevice(const std::string& device, win::UINT* id) {
    const bool number = !device.empty() && device.size() <= 5 &&
                        std::all_of(device.begin(), device.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c));
                        });
    // Ids are 16 bits wide: a larger number names no device rather than wrapping round.
    if (number && std::atol(device.c_str()) <= 0xFFFF) {
        *id = static_cast<win::UINT>(std::atol(device.c_str()));
        return true;
    }
    const win::UINT n = win::midiOutGetNumDevs();
    for (win::UINT i = 0; i < n; ++i) {
        win::MIDIOUTCAPS caps;
        if (win::midiOutGetDevCaps(i, &caps, sizeof caps) == win::MMSYSERR_NOERROR &&
            device == caps.szPname) {
            *id = i;
            return true;
        }
    }
    usageError("Kein MIDI-Ausgabegerät heißt \"" + device + "\" (orvtool ports).");
    return false;
}

int sendCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {"--device", "--kinds", "--replace-duplicates"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpSend, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError("send erwartet eine Set-Up Datei (orvtool send --help).");
        return exitUsage;
    }
    win::UINT deviceId = 0;
    if (!o.device.empty() && !findDevice(o.device, &deviceId)) return exitUsage;
    if (!makeHiddenList()) return exitFailed;
    if (!readWholeList(o.files[0], o.kinds, "Midi-Daten senden")) {
        closeList();
        return exitFailed;
    }

    win::HMIDIIN noInput = 0;
    midiSetup_tag setup{};
    setup.phIn = &noInput;
    setup.phOut = &editor.midiOut;
    setup.outDevice = deviceId;
    setup.flags = o.device.empty() ? MSF_OUTONLY : (MSF_USEID | MSF_OUTONLY);
    midiSetup(editor.mainWindow, &setup);
    if (!editor.midiOut) {
        usageError("Es konnte kein MIDI-Ausgabegerät geöffnet werden.");
        closeList();
        return exitFailed;
    }

    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (terminal)
        std::fprintf(stderr, "Sende %s an Gerät %u ... ", o.files[0].c_str(), setup.outDevice);
    const int boxesBefore = policy.shown;
    setDestination(toDevice);
    setMessageSelection(bothMessages);
    encodeEntries(editor.entryList);
    const bool sendErrors = policy.shown != boxesBefore; // KXMIDI tells every failed message
    if (terminal && !sendErrors) std::fputs("fertig.\n", stderr);

    setup.flags = MSF_CLOSE | MSF_OUTONLY;
    midiSetup(editor.mainWindow, &setup);
    closeList();
    return sendErrors ? exitFailed : exitOk;
}

} // namespace

int main(int argc, char** argv) {
    // Over ssh or in a build there is no screen; the tool never shows a window anyway.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    win::setMessageBoxHandler(answerBox);

    if (argc < 2) {
        std::fputs(helpMain, stderr);
        return exitUsage;
    }
    const std::string command = argv[1];
    int rc = exitUsage;
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(helpMain, stdout);
        rc = exitOk;
    } else if (command == "export") {
        rc = exportCommand(argc - 2, argv + 2);
    } else if (command == "list") {
        rc = listCommand(argc - 2, argv + 2);
    } else if (command == "send") {
        rc = sendCommand(argc - 2, argv + 2);
    } else if (command == "ports") {
        rc = portsCommand(argc - 2, argv + 2);
    } else {
        usageError("Unbekannter Befehl \"" + command + "\" (orvtool --help).");
    }
    std::fflush(stdout);
    win::setMessageBoxHandler(nullptr);
    return rc;
}
