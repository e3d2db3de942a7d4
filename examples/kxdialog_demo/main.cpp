// kxdialog_demo: the file and directory dialogs and the launcher of libkxdialog, called as another
// program would call them; what they return is printed, and the exit status is 0 for OK or
// started, 1 otherwise.
#include <kxdialog/dir_dialog.h>
#include <kxdialog/file_dialog.h>
#include <kxdialog/launcher.h>

#include <win/user.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A start directory as DOS-style ("c:\daten") or as a host path ("/home/anna").
std::string dosStyle(const char* dir) {
    std::string s = dir ? dir : "";
    if (!s.empty() && s[0] == '/') {
        s = "c:" + s;
        for (char& c : s)
            if (c == '/') c = '\\';
    }
    return s;
}

int datei(int argc, char** argv) {
    // 128 bytes and the longest pattern ("mid;syx"), as the dialog asks of its callers.
    char file[160] = "";
    char path[160] = "";
    if (argc > 0) std::snprintf(path, sizeof path, "%s", dosStyle(argv[0]).c_str());
    DateiDlgInfo info{};
    info.caption = "Datei öffnen";
    info.typeNames[0] = "Orvial Set-Up";
    info.typePatterns[0] = "orv";
    info.typeNames[1] = "Midi-Dateien";
    info.typePatterns[1] = "mid;syx";
    info.typeCount = 2;
    info.typeIndex = 0;
    info.file = file;
    info.path = path;
    info.flags = DDF_FILEMUSTEXIST;
    const int result = dlgDatei(0, &info);
    std::printf("dlgDatei = %d\n", result);
    if (result != 1) return 1;
    std::printf("path = %s\nfile = %s\n", path, file);
    return 0;
}

int verz(int argc, char** argv) {
    char dir[128] = "";
    if (argc > 0) std::snprintf(dir, sizeof dir, "%s", dosStyle(argv[0]).c_str());
    const int result = dlgVerz(0, dir);
    std::printf("dlgVerz = %d\n", result);
    if (result != 1) return 1;
    std::printf("dir = %s\n", dir);
    return 0;
}

// The words after "exec" joined by blanks, as one command text: a program with its arguments,
// a document or a link.
int run(int argc, char** argv) {
    std::string command;
    for (int i = 0; i < argc; ++i)
        command += (i ? " " : "") + std::string(argv[i]);
    const int result = exec(command.c_str(), win::SW_SHOWNORMAL);
    std::printf("exec = %d\n", result);
    return result == 1 ? 0 : 1;
}

struct Subcommand {
    const char* name;
    const char* arguments;
    int (*run)(int argc, char** argv); // the arguments after the subcommand's name
};

constexpr Subcommand subcommands[] = {
    {"datei", "[VERZEICHNIS]", datei},
    {"verz", "[VERZEICHNIS]", verz},
    {"exec", "BEFEHL...", run},
};

int usage() {
    std::fprintf(stderr, "Aufruf:\n");
    for (const Subcommand& s : subcommands)
        std::fprintf(stderr, "  kxdialog_demo %s %s\n", s.name, s.arguments);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const Subcommand& s : subcommands)
        if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 2, argv + 2);
    return usage();
}
