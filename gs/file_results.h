// What a reader or a writer did with one file, for its caller to tell: the editor in its boxes,
// orvtool on standard error. The library itself shows nothing.
#pragma once

#include <string>

namespace orvgs {

struct WriteResult {
    // The three results the save command tells apart.
    enum Code { written, declined, failed };
    Code code = written;
    std::string file; // the host file written, or that would have been
    int reason = 0;   // the system's errno of a failure, 0 when it gave none
    // Why a name was not written, for declined when the writer itself refused it (a directory,
    // a link it does not follow, a name several files fit): the text of the user's box. Empty
    // when the user said No, and for the other codes.
    std::string refusal;
    bool replaced = false; // written in the place of a file that was there, as confirmed

    friend bool operator==(const WriteResult& r, Code c) { return r.code == c; }
    friend bool operator!=(const WriteResult& r, Code c) { return r.code != c; }
};

struct ReadResult {
    enum Code {
        read,        // the file's records were taken (see the counts for what they held)
        cannotOpen,  // reason says why; nothing changed
        notOurs,     // no settings file; nothing changed
        isDirectory, // nothing changed
        notTaken     // read, but its caller chose to take nothing of it
    };
    Code code = read;
    std::string file; // the name as given
    int reason = 0;   // errno for cannotOpen
    // The text the user is told for notOurs and isDirectory.
    std::string text;
    int count = 0;   // the records the file's count announces (0 for a negative count)
    int whole = 0;   // the whole records it holds of them
    int invalid = 0; // records not taken: a kind outside the six, or a key no row can carry

    // The records end before the count does: what was read is not the whole file.
    bool cut() const { return whole < count; }
};

} // namespace orvgs
