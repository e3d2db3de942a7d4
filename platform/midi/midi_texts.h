// The texts the MIDI layer prints itself, where no message box of a program can say them.
#pragma once

namespace win::detail::midi {

// Printed once, with the program's name before it and the server's name and the seconds
// waited filled in.
inline constexpr const char* textJackNotAnswering =
    "Der JACK-Server \"%s\" antwortet nicht (%d s gewartet); JACK wird nicht benutzt.";

} // namespace win::detail::midi
