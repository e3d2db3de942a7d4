// KERNEL: modules and their resources, global memory, profile strings.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace win {

// Each deliverable has its own instance handle, made from its module name on first use.
HINSTANCE moduleInstance(const char* moduleName);

struct StringResource {
    UINT id;
    const char* text;
};
// Registers a string table under an instance; LoadString reads from it, the table registered
// last first. The list is copied; the array is kept in place and must live as long as the
// program (a deliverable's constant table).
void registerStrings(HINSTANCE instance, std::initializer_list<StringResource> strings);
void registerStrings(HINSTANCE instance, const StringResource* strings, std::size_t count);

// Registers a bitmap resource (pixels row by row from the top, 0xAARRGGBB) under an instance;
// bitmap buttons of class "BorBtn" take their pictures from here.
void registerBitmap(HINSTANCE instance, UINT id, int width, int height, const std::uint32_t* argb);
// The same for a bitmap drawn in code: draw fills width x height pixels the first time the
// bitmap is used, and they are kept from then on.
void registerDrawnBitmap(HINSTANCE instance, UINT id, int width, int height,
                         std::function<void(std::uint32_t* argb)> draw);
// Lettering in the dialogs' face for such a bitmap, pixelSize high (0: the dialogs' own size),
// drawn unsmoothed so the pixels depend only on the font files: the text's width in pixels, drawn
// with its top at y when argb is given. -1 where the program has no fonts (nothing is drawn then);
// *lineHeight takes the font's line height.
struct Lettering {
    int pixelSize = 0;
    std::uint32_t colour = 0xFF000000;
    bool underline = false; // the font's own underline, as a hot-key letter has it
};
int drawLettering(std::uint32_t* argb, int width, int height, int x, int y, const char* utf8,
                  Lettering look, int* lineHeight = nullptr);
// Icons and cursors likewise; a pixel whose alpha is 0 is transparent. hotX/hotY: the cursor's
// point.
void registerIcon(HINSTANCE instance, UINT id, int width, int height, const std::uint32_t* argb);
void registerCursor(HINSTANCE instance, UINT id, int width, int height, const std::uint32_t* argb,
                    int hotX, int hotY);

// Global memory.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem); // 0 on success, as it was

// Profile strings from win.ini (the platform's configuration file).
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size);
int GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
// Ours: for the rest of this process the key reads as value, as if win.ini said so (a program's
// command line over the file); nothing is written.
void OverrideProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// The platform's own configuration folder, where win.ini lives, written DOS-style
// ("c:\home\anna\.config\orvial"). The length written; when size is too small, nothing is
// written and the size needed, terminator included, is returned.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// Program start. Departures: no shell is involved; the text is split at blanks into the program
// and its arguments, and nothing in it is interpreted (";", "|", "$(...)", "*" stay literal).
// A program named with a directory is a DOS-style name mapped onto the host's tree, a bare name
// is looked up in PATH; an argument that begins with a drive ("d:\lied.txt") is mapped as well,
// the others pass unchanged. The program runs detached, in a session of its own with standard
// input from /dev/null, and is never waited for. Above 32: started (the value identifies nothing
// further); 0 to 32: the original error codes (2 file not found, 3 directory not found, 8 out of
// memory, 11 not a program). show is accepted and ignored: a POSIX program has no show mode.
UINT WinExec(LPCSTR cmdLine, UINT show);

// Text conversions: UTF-8 is the ANSI set and the file system's encoding the OEM set.
LPSTR AnsiLower(LPSTR text);
void AnsiToOem(LPCSTR ansi, LPSTR oem); // an identity here (a copy; in place allowed)
void OemToAnsi(LPCSTR oem, LPSTR ansi); // an identity here as well

void Sleep(DWORD milliseconds);

} // namespace win
