// The exports: a MIDI file or bare System Exclusive messages, written through the replacing writer.
#include "export_files.h"

#include "editor_state.h"
#include "gs_encoder.h"
#include "replacing_file.h"
#include "settings_file.h"

#include <cstdio>

namespace orvialst {

namespace {

// Runs the encoder into a new file in place of editor.filePath; the file is committed only when
// everything before it went well.
template <typename Body> WriteResult writeExport(int mode, Body body) {
    ReplacingFile out(editor.filePath);
    WriteResult stopped;
    if (!beginWrite(out, &stopped)) return stopped;
    const bool ok = body(out.file(), fileDestination(mode, out.file()));
    return ok && out.commit() ? WriteResult::written : WriteResult::failed;
}

} // namespace

WriteResult writeMidiFile() {
    return writeMidiFileWith(currentSelection());
}

WriteResult writeMidiFileWith(const Selection& what) {
    return writeExport(toMidiFileTrack, [&what](std::FILE* f, const Destination& to) {
        static const unsigned char header[18] = {'M', 'T', 'h', 'd', 0,    0,   0,   6,   0,
                                                 1,   0,   1,   0,   0xC0, 'M', 'T', 'r', 'k'};
        static const unsigned char text[16] = {0x00, 0xFF, 0x01, 0x0C, 'O', 'r', 'v', 'i',
                                               'a',  'l',  ' ',  'S',  'e', 't', 'u', 'p'};
        static const unsigned char endOfTrack[4] = {0x00, 0xFF, 0x2F, 0x00};
        std::fwrite(header, 1, sizeof header, f);
        const long lengthAt = std::ftell(f);
        if (lengthAt < 0) return false;
        std::fwrite("\0\0\0\0", 1, 4, f);
        std::fwrite(text, 1, sizeof text, f);
        unsigned long length = sizeof text;
        length += encodeEntries(editor.entryList, to, what);
        std::fwrite(endOfTrack, 1, sizeof endOfTrack, f);
        length += sizeof endOfTrack;
        if (std::fseek(f, lengthAt, SEEK_SET) != 0) return false;
        const unsigned char l[4] = {
            static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
            static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
        std::fwrite(l, 1, 4, f);
        return true;
    });
}

WriteResult writeSysexFile() {
    return writeSysexFileWith(currentSelection().kinds);
}

WriteResult writeSysexFileWith(std::uint8_t kinds) {
    return writeExport(toSysexFile, [kinds](std::FILE*, const Destination& to) {
        // the format holds no controllers
        encodeEntries(editor.entryList, to, {sysexOnly, kinds});
        return true;
    });
}

} // namespace orvialst
