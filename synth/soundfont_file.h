// What a SoundFont file must be before fluidsynth is handed it: a regular file, opened without
// waiting, in the RIFF frame of a SoundFont.
#pragma once

#include <string>

namespace orvsynth {

enum class SoundFontFile {
    fits,         // a regular file whose frame is whole: fluidsynth may load it
    notRegular,   // a named pipe, a device or a socket: never opened for reading
    notSoundFont, // no "RIFF" … "sfbk" frame, or its lists are not those of a SoundFont
    cut,          // the frame promises more than the file holds
};

// Looks at the file at path; errno-style *error (ENOENT, EACCES, EISDIR …) when it cannot be
// opened at all, 0 otherwise. Reads only the frame's headers, never blocks on the file.
SoundFontFile checkSoundFontFile(const std::string& path, int* error);

} // namespace orvsynth
