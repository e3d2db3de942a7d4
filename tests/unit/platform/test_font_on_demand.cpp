// Controls turn their fonts into toolkit fonts only when they draw text: a window of bitmap
// buttons and an empty list reads no font file, the first row does.
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

using namespace win;

namespace {

// Linux lists each mapped region of the process in this file, with the path at the end of the
// line. A font file that has been mapped is recognised by its ending, and the set merges several
// regions of one file.
std::set<std::string> fontFilesMapped() {
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        // Anonymous memory and entries such as [heap] have no path.
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        for (const char* kind : {".ttf", ".otf", ".pfb", ".pcf", ".ttc"})
            if (path.size() > std::strlen(kind) &&
                path.compare(path.size() - std::strlen(kind), std::string::npos, kind) == 0)
                files.insert(path);
    }
    return files;
}

LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// Drawing may wait for a later frame of the toolkit, so messages are pumped several times with
// pauses between.
void settle() {
    for (int i = 0; i < 5; ++i) {
        Sleep(10);
        win::testing::pumpMessages();
    }
}

TEST(FontOnDemand, bitmap_buttons_and_an_empty_list_read_no_font_file_until_a_row_comes) {
    const std::set<std::string> before = fontFilesMapped();
    // Fonts mapped earlier may stay mapped, and then nothing could be learned from the comparison.
    if (!before.empty()) GTEST_SKIP() << "an earlier test in this process has read fonts";

    // As the editor's first window: bitmap buttons, and a list with a font of its own.
    const HINSTANCE instance = moduleInstance("font_on_demand_tests");
    constexpr int buttonId = 120;
    // The picture's number is 1000 plus the control id, here 1120, which ties it to the BORBTN
    // created below.
    registerDrawnBitmap(instance, 1000 + buttonId, 65, 30, [](std::uint32_t* argb) {
        for (int i = 0; i < 65 * 30; ++i)
            argb[i] = 0xFFC0C0C0u;
    });
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = "FontOnDemandTest";
    RegisterClass(&wc);
    const HWND main = CreateWindow("FontOnDemandTest", "Test", WS_CAPTION, 0, 0, 500, 300, 0, 0,
                                   instance, nullptr);
    const HWND list = CreateWindow("LISTBOX", "Liste", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_SORT,
                                   17, 49, 314, 218, main, 300, instance, nullptr);
    const HWND button = CreateWindow("BORBTN", "", WS_CHILD | WS_VISIBLE, 349, 41, 65, 30, main,
                                     static_cast<HMENU>(buttonId), instance, nullptr);
    ASSERT_NE(button, 0);
    LOGFONT lf;
    lf.lfHeight = 18;
    lf.lfWidth = 7;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, "Arial");
    const HFONT font = CreateFontIndirect(&lf);
    // Handing over the font must not read its file yet; the check after settle() covers this step
    // too.
    SendMessage(list, WM_SETFONT, font, 0);
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
    settle();
    EXPECT_EQ(fontFilesMapped(), before) << "nothing shown draws text yet";

    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Kanal 1"));
    settle();
    EXPECT_FALSE(fontFilesMapped().empty()) << "the row is drawn in the list's font";

    // The list uses the font until it is destroyed, so the window goes first.
    DestroyWindow(main);
    DeleteObject(font);
}

} // namespace
