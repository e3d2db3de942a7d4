// The exports' bytes: the MIDI file's header, text event and track around the encoder's events.
#include "export_bytes.h"

namespace orvgs {

bool writeMidiFileBytes(std::FILE* f, const SettingEntry* list, const Selection& what) {
    static const unsigned char header[18] = {'M', 'T', 'h', 'd', 0,    0,   0,   6,   0,
                                             1,   0,   1,   0,   0xC0, 'M', 'T', 'r', 'k'};
    static const unsigned char text[16] = {0x00, 0xFF, 0x01, 0x0C, 'O', 'r', 'v', 'i',
                                           'a',  'l',  ' ',  'S',  'e', 't', 'u', 'p'};
    static const unsigned char endOfTrack[4] = {0x00, 0xFF, 0x2F, 0x00};
    const Destination to = fileDestination(toMidiFileTrack, f);
    std::fwrite(header, 1, sizeof header, f);
    const long lengthAt = std::ftell(f);
    if (lengthAt < 0) return false;
    std::fwrite("\0\0\0\0", 1, 4, f);
    std::fwrite(text, 1, sizeof text, f);
    unsigned long length = sizeof text;
    length += encodeEntries(list, to, what);
    std::fwrite(endOfTrack, 1, sizeof endOfTrack, f);
    length += sizeof endOfTrack;
    if (std::fseek(f, lengthAt, SEEK_SET) != 0) return false;
    const unsigned char l[4] = {
        static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
        static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    std::fwrite(l, 1, 4, f);
    return true;
}

void writeSysexBytes(std::FILE* f, const SettingEntry* list, std::uint8_t kinds) {
    // the format holds no controllers
    encodeEntries(list, fileDestination(toSysexFile, f), {sysexOnly, kinds});
}

} // namespace orvgs
