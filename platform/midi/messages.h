// What goes on the wire for a short message, and the texts for MMSYSTEM's error codes.
#pragma once

#include "win/mmsystem.h"

#include <cstddef>
#include <vector>

namespace win::detail::midi {

// The length of a message by its status byte, status included; 0 where no fixed length exists
// (data bytes, and 0xF0 whose end only 0xF7 tells).
int shortMessageLength(BYTE status);

// Turns midiOutShortMsg's packed DWORD (status in bits 0-7, data in 8-15 and 16-23) into the
// bytes that go out. A first byte below 0x80 is running status: the last channel status is
// repeated, as drivers did for callers that leave it out.
class ShortMessageEncoder {
  public:
    // false (and bytes left empty) when the message cannot be sent as a short message.
    bool encode(DWORD message, std::vector<BYTE>& bytes);

  private:
    BYTE runningStatus_ = 0;
};

// A long block as the separate events the transports want: each System Exclusive message
// (0xF0 up to its 0xF7) and each short message on its own, running status written out. A
// block holding a whole bulk dump thus arrives as the messages it is made of. Data bytes with
// no status before them cannot be an event and are left out.
std::vector<std::vector<BYTE>> splitMessages(const BYTE* data, std::size_t length);

// The text for an error code, or nullptr for a code this layer does not know.
const char* errorText(MMRESULT error);
// midi*GetErrorText: at most size-1 bytes, ended at a whole UTF-8 character, then a NUL.
MMRESULT copyErrorText(MMRESULT error, LPSTR text, UINT size);

// Copies up to capacity-1 bytes of text into out, never cutting a UTF-8 character in half, and
// ends it with a NUL. Returns the bytes copied.
std::size_t copyWholeCharacters(const char* text, std::size_t length, char* out,
                                std::size_t capacity);

} // namespace win::detail::midi
