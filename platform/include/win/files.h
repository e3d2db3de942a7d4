// The run-time library's DOS file services: names are DOS-style (drive letter, backslashes) or
// POSIX; either is mapped onto the host's tree before the file is touched.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace win {

// Drive c: is "/"; further drives come from the [drives] section of win.ini ("d=/media/daten").
// Each component is the host entry of exactly that spelling when there is one; otherwise the one
// entry that equals it without regard to case; otherwise, a new name, it keeps the spelling
// typed. Departure: where several entries differ only in case, none is guessed: "" with errno
// ENOTUNIQ, and dosOpen gives null with the same errno.
std::string hostPath(const char* name);
std::FILE* dosOpen(const char* name, const char* mode);
bool dosExists(const char* name);

// dosStyle, the default, matches names as hostPath says. exact takes every name as the host
// spelling it is, for a program whose names come from a POSIX command line: there "LIED.orv"
// is a new file beside "lied.orv", as the shell would have it.
enum class NameMatching { dosStyle, exact };
void setNameMatching(NameMatching how);

// File attributes.
constexpr int FA_RDONLY = 0x01;
constexpr int FA_HIDDEN = 0x02; // host names beginning with "."
constexpr int FA_SYSTEM = 0x04;
constexpr int FA_LABEL = 0x08;
constexpr int FA_DIREC = 0x10;
constexpr int FA_ARCH = 0x20;

// The existence test, access(name, 0): 0 when the name exists. Otherwise -1, with errno ENOENT
// when it, or a directory on its way, does not exist, and EACCES when the way is barred: no
// permission, a drive that is neither c: nor mapped, a mapped drive whose root is missing (not
// ready), a loop of links, a name too long, a name that several entries fit without case.
int dosAccess(const char* name);
// The attributes of an existing name (FA_DIREC, FA_RDONLY, FA_HIDDEN; FA_ARCH for a plain file),
// or -1 with errno as dosAccess gives it.
int dosGetAttributes(const char* name);

// A file search: the entry found last, and the entries still to come.
struct DosFind {
    struct Entry {
        std::string name;
        int attrib;
        long size;
    };
    char name[256] = {}; // the host's name, as it is written there
    int attrib = 0;
    long size = 0;
    std::vector<Entry> rest;
};
// The first entry matching "[drive:][directory\]pattern" (DOS wildcards, without regard to case;
// several patterns may be joined by ";").
// attributes 0 finds plain files only; FA_DIREC adds directories, FA_HIDDEN hidden names. 0 when
// one was found, -1 (errno ENOENT) when none is or the directory cannot be read.
int dosFindFirst(const char* pattern, DosFind* find, int attributes);
int dosFindNext(DosFind* find);

} // namespace win
