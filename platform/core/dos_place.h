// The process-wide current drive and the current directory of each drive, as DOS kept them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace win::detail {

// A directory as its components below the drive's root, spelled as on the host.
using Components = std::vector<std::string>;

struct DosPlace {
    char drive = 'c';
    std::map<char, Components> directories; // a drive not yet visited stands at its root
};

// At first the host's working directory on c:, which is the host's root.
DosPlace& dosPlace();
std::string dosPath(char drive, const Components& parts); // "c:\home\Anna", "d:\"
// c: and the drives mapped in win.ini's [drives], in letter order.
std::vector<char> knownDrives();
bool isKnownDrive(char drive);
// Makes drive and parts the current place; the host's working directory follows, so relative
// names are taken from there. False, with nothing changed, when the directory cannot be entered.
bool enterPlace(char drive, const Components& parts);

} // namespace win::detail
