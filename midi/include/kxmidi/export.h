// Marks the functions the library offers to the programs; everything else stays hidden.
#pragma once

#if defined(_WIN32)
#if defined(KXMIDI_BUILDING)
#define KXMIDI_EXPORT __declspec(dllexport)
#else
#define KXMIDI_EXPORT __declspec(dllimport)
#endif
#else
#define KXMIDI_EXPORT __attribute__((visibility("default")))
#endif
