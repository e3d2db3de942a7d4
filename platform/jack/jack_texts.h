// The texts the JACK helpers print themselves, where no message box of a program can say them.
#pragma once

namespace win::jack {

// Printed once, with the program's name before it; %s: the server's name, %d: the seconds waited.
inline constexpr const char* textNotAnswering =
    "Der JACK-Server \"%s\" antwortet nicht (%d s gewartet); JACK wird nicht benutzt.";

} // namespace win::jack
