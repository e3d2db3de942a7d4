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

// While it lives, glib's warnings and assertions of the default domain are dropped: a file whose
// frame is whole but whose records fluidsynth refuses goes on to libinstpatch, fluidsynth's second
// loader, which prints them into the user's terminal. glib comes with libfluidsynth; without it
// loaded this does nothing. The engine says what was wrong, in German.
class GlibQuiet {
  public:
    GlibQuiet();
    ~GlibQuiet();
    GlibQuiet(const GlibQuiet&) = delete;
    GlibQuiet& operator=(const GlibQuiet&) = delete;

  private:
    unsigned handler_ = 0;
};

} // namespace orvsynth
