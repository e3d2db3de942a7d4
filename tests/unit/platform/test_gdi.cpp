// GDI on the Qt back-end, checked pixel by pixel through GetPixel: bitmaps and memory contexts,
// block transfers, text output and its alignment, icons, and windows without a background.
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/testing.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace win;

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF green = RGB(0, 160, 0);
constexpr COLORREF blue = RGB(0, 0, 200);
constexpr COLORREF red = RGB(255, 0, 0);

LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

HWND makePopup(const char* className, int brush, int x, int y, int width, int height) {
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.hbrBackground = GetStockObject(brush);
    wc.lpszClassName = className;
    RegisterClass(&wc); // a second fixture finds the class registered already
    const HWND w = CreateWindow(className, "", WS_POPUP, x, y, width, height, 0, 0, 0, nullptr);
    ShowWindow(w, SW_SHOW);
    win::testing::pumpMessages();
    return w;
}

HINSTANCE testInstance() {
    return moduleInstance("gdi_tests");
}

// The smallest rectangle holding every pixel of that colour; empty (right < left) when none.
RECT boundsOf(HDC dc, COLORREF colour, const RECT& area) {
    RECT found{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(dc, x, y) == colour) {
                found.left = std::min(found.left, x);
                found.top = std::min(found.top, y);
                found.right = std::max(found.right, x + 1);
                found.bottom = std::max(found.bottom, y + 1);
            }
    return found;
}

int countOf(HDC dc, COLORREF colour, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += GetPixel(dc, x, y) == colour;
    return n;
}

// A window of 300 x 120 white pixels with a context on it.
class GdiWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window = makePopup("GdiTestWindow", WHITE_BRUSH, 20, 20, 300, 120);
        ASSERT_NE(window, 0);
        dc = GetDC(window);
        ASSERT_NE(dc, 0);
    }
    void TearDown() override {
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    void clear() {
        RECT all{0, 0, 300, 120};
        FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    }
    // The text cell ExtTextOut paints in OPAQUE mode, found by its background colour.
    RECT cellOf(const char* text, int x, int y, UINT align) {
        clear();
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, green);
        SetTextAlign(dc, align);
        ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
        return boundsOf(dc, green, all);
    }
    HWND window = 0;
    HDC dc = 0;
    const RECT all{0, 0, 300, 120};
};

TEST_F(GdiWindow, a_new_context_has_black_opaque_text_on_white_at_the_top_left) {
    EXPECT_EQ(SetTextColor(dc, red), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, green), white);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextAlign(dc, TA_RIGHT), TA_LEFT | TA_TOP);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 2), 0) << "only pixels as logical units";
    // The setters answer with the previous value.
    EXPECT_EQ(SetTextColor(dc, 0), red);
    EXPECT_EQ(SetBkColor(dc, white), green);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextAlign(dc, TA_LEFT), TA_RIGHT);

    // Each GetDC starts from the defaults again.
    const HDC second = GetDC(window);
    SetTextColor(dc, red);
    EXPECT_EQ(SetTextColor(second, 0), RGB(0, 0, 0));
    ReleaseDC(window, second);
}

TEST_F(GdiWindow, set_pixel_writes_what_get_pixel_reads_and_both_refuse_points_outside) {
    EXPECT_EQ(GetPixel(dc, 5, 5), white);
    EXPECT_EQ(SetPixel(dc, 5, 5, blue), blue);
    EXPECT_EQ(GetPixel(dc, 5, 5), blue);
    EXPECT_EQ(GetPixel(dc, 6, 5), white) << "one pixel only";
    EXPECT_EQ(SetPixel(dc, 299, 119, red), red);
    EXPECT_EQ(GetPixel(dc, 299, 119), red);
    for (POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{300, 0}, POINT{0, 120}}) {
        EXPECT_EQ(SetPixel(dc, p.x, p.y, red), CLR_INVALID) << p.x << "," << p.y;
        EXPECT_EQ(GetPixel(dc, p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
    }
    EXPECT_EQ(GetPixel(0, 1, 1), CLR_INVALID);
}

// --- bitmaps and memory contexts -------------------------------------------------------------

// A 4 x 3 picture: every pixel its own colour, the corner pixel with alpha 0.
std::vector<std::uint32_t> pattern() {
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            argb.push_back(0xFF000000u | (x * 60u) << 16 | (y * 100u) << 8 | 7u);
    argb[0] = 0x00123456; // a bitmap has no transparency: this is drawn as 0x123456
    return argb;
}

COLORREF patternAt(int x, int y) {
    if (x == 0 && y == 0) return RGB(0x12, 0x34, 0x56);
    return RGB(static_cast<BYTE>(x * 60), static_cast<BYTE>(y * 100), 7);
}

class GdiBitmap : public GdiWindow {
  protected:
    void SetUp() override {
        GdiWindow::SetUp();
        const auto argb = pattern();
        registerBitmap(testInstance(), 700, 4, 3, argb.data());
        std::vector<std::uint32_t> plain(20 * 10, 0xFFFFFFFFu);
        registerBitmap(testInstance(), 701, 20, 10, plain.data());
        memory = CreateCompatibleDC(dc);
        ASSERT_NE(memory, 0);
    }
    void TearDown() override {
        DeleteDC(memory);
        GdiWindow::TearDown();
    }
    HDC memory = 0;
};

TEST_F(GdiBitmap, load_bitmap_gives_a_new_picture_each_time_and_zero_for_an_unknown_id) {
    const HBITMAP a = LoadBitmap(testInstance(), MAKEINTRESOURCE(700));
    const HBITMAP b = LoadBitmap(testInstance(), MAKEINTRESOURCE(700));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(LoadBitmap(testInstance(), MAKEINTRESOURCE(799)), 0);
    EXPECT_EQ(LoadBitmap(moduleInstance("gdi_tests_other"), MAKEINTRESOURCE(700)), 0);
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(700)), 0);

    // Drawing into one copy leaves the other and the resource alone.
    const HGDIOBJ original = SelectObject(memory, a);
    ASSERT_NE(original, 0);
    SetPixel(memory, 1, 1, red);
    EXPECT_EQ(GetPixel(memory, 1, 1), red);
    SelectObject(memory, b);
    EXPECT_EQ(GetPixel(memory, 1, 1), patternAt(1, 1));
    SelectObject(memory, original);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(a)) << "a handle is deleted once";
}

TEST_F(GdiBitmap, a_memory_context_reads_and_writes_the_selected_bitmap) {
    const HBITMAP bitmap = LoadBitmap(testInstance(), MAKEINTRESOURCE(700));
    // Before a bitmap is selected the context holds a single pixel.
    EXPECT_NE(GetPixel(memory, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(memory, 1, 0), CLR_INVALID);
    const HGDIOBJ original = SelectObject(memory, bitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(memory, x, y), patternAt(x, y)) << x << "," << y;
    EXPECT_EQ(GetPixel(memory, 4, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(memory, original), bitmap)
        << "SelectObject answers with the one it replaces";
    DeleteObject(bitmap);
}

TEST_F(GdiBitmap, a_selected_bitmap_is_neither_deleted_nor_selected_a_second_time) {
    const HBITMAP bitmap = LoadBitmap(testInstance(), MAKEINTRESOURCE(700));
    const HGDIOBJ original = SelectObject(memory, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(GetPixel(memory, 2, 2), patternAt(2, 2)) << "still drawable";

    const HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, bitmap), 0);
    EXPECT_EQ(SelectObject(dc, bitmap), 0) << "a window context holds no bitmap";
    DeleteDC(other);

    SelectObject(memory, original);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(dc)) << "a window context goes back with ReleaseDC";
}

TEST_F(GdiBitmap, deleting_a_memory_context_frees_its_bitmap_for_deletion) {
    const HBITMAP bitmap = LoadBitmap(testInstance(), MAKEINTRESOURCE(700));
    const HDC other = CreateCompatibleDC(0);
    SelectObject(other, bitmap);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_FALSE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiBitmap, bit_blt_copies_exactly_the_block_from_a_bitmap_to_the_window) {
    const HBITMAP bitmap = LoadBitmap(testInstance(), MAKEINTRESOURCE(700));
    const HGDIOBJ original = SelectObject(memory, bitmap);
    ASSERT_TRUE(BitBlt(dc, 100, 50, 4, 3, memory, 0, 0, SRCCOPY));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(dc, 100 + x, 50 + y), patternAt(x, y)) << x << "," << y;
    for (POINT p : {POINT{99, 50}, POINT{104, 50}, POINT{100, 49}, POINT{100, 53}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), white) << p.x << "," << p.y;

    // A part of the source: 2 x 2 from (1, 1).
    ASSERT_TRUE(BitBlt(dc, 10, 10, 2, 2, memory, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 10, 10), patternAt(1, 1));
    EXPECT_EQ(GetPixel(dc, 11, 11), patternAt(2, 2));
    EXPECT_EQ(GetPixel(dc, 12, 11), white);

    // Beyond the source's edge nothing is copied.
    ASSERT_TRUE(BitBlt(dc, 200, 10, 6, 3, memory, 2, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 201, 0 + 10), patternAt(3, 0));
    EXPECT_EQ(GetPixel(dc, 202, 10), white);

    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 3, memory, 0, 0, 0x00EE0086)) << "only SRCCOPY";
    SelectObject(memory, original);
    DeleteObject(bitmap);
}

TEST_F(GdiBitmap, bit_blt_copies_from_the_window_into_a_bitmap_and_within_one_picture) {
    const HBITMAP canvas = LoadBitmap(testInstance(), MAKEINTRESOURCE(701));
    const HGDIOBJ original = SelectObject(memory, canvas);
    SetPixel(dc, 30, 40, red);
    SetPixel(dc, 31, 41, blue);
    ASSERT_TRUE(BitBlt(memory, 5, 5, 2, 2, dc, 30, 40, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 5, 5), red);
    EXPECT_EQ(GetPixel(memory, 6, 6), blue);
    EXPECT_EQ(GetPixel(memory, 6, 5), white);

    // Overlapping source and target: the source is what was there before the copy.
    for (int x = 0; x < 6; ++x)
        SetPixel(memory, x, 0, RGB(static_cast<BYTE>(10 * x), 0, 0));
    ASSERT_TRUE(BitBlt(memory, 2, 0, 6, 1, memory, 0, 0, SRCCOPY));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(GetPixel(memory, x + 2, 0), RGB(static_cast<BYTE>(10 * x), 0, 0)) << x;
    SelectObject(memory, original);
    DeleteObject(canvas);
}

// --- text --------------------------------------------------------------------------------------

TEST_F(GdiWindow, opaque_text_paints_its_cell_in_the_background_colour_from_the_reference_point) {
    SetTextColor(dc, blue);
    const RECT cell = cellOf("Orgel", 40, 30, TA_LEFT | TA_TOP);
    EXPECT_EQ(cell.left, 40);
    EXPECT_EQ(cell.top, 30);
    EXPECT_GT(cell.right - cell.left, 20);
    EXPECT_GE(cell.bottom - cell.top, 12);
    // The glyphs are drawn in the text colour inside the cell and nothing outside it changes.
    EXPECT_GT(countOf(dc, blue, cell), 20);
    EXPECT_EQ(countOf(dc, green, all) + countOf(dc, blue, all),
              (cell.right - cell.left) * (cell.bottom - cell.top));
}

TEST_F(GdiWindow, text_alignment_places_the_cell_around_the_reference_point) {
    const RECT plain = cellOf("Konzertflügel", 0, 0, TA_LEFT | TA_TOP);
    const int width = plain.right - plain.left;
    const int height = plain.bottom - plain.top;
    ASSERT_GT(width, 0);

    struct Case {
        UINT align;
        int left; // expected cell left for the reference point x = 150
        int top;  // expected cell top for y = 60
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 150, 60},
        {TA_RIGHT | TA_TOP, 150 - width, 60},
        {TA_CENTER | TA_TOP, 150 - width / 2, 60},
        {TA_LEFT | TA_BOTTOM, 150, 60 - height},
        {TA_RIGHT | TA_BOTTOM, 150 - width, 60 - height},
    };
    for (const Case& c : cases) {
        const RECT cell = cellOf("Konzertflügel", 150, 60, c.align);
        EXPECT_EQ(cell.left, c.left) << "align " << c.align;
        EXPECT_EQ(cell.right - cell.left, width) << "align " << c.align;
        EXPECT_EQ(cell.top, c.top) << "align " << c.align;
    }
    // On the baseline the point lies between the ascenders and the descenders.
    const RECT base = cellOf("Konzertflügel", 150, 60, TA_CENTER | TA_BASELINE);
    EXPECT_EQ(base.left, 150 - width / 2);
    EXPECT_LT(base.top, 60 - height / 2);
    EXPECT_GT(base.bottom, 60);
}

TEST_F(GdiWindow, clipped_text_stays_inside_its_rectangle_and_eto_opaque_fills_it) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, green);
    SetTextColor(dc, blue);
    SetTextAlign(dc, TA_CENTER);
    // The keyboard's program field: a padded text far wider than its rectangle.
    const RECT field{116, 6, 266, 21};
    const std::string text = std::string(19, ' ') + "Konzertflügel" + std::string(15, ' ');
    ASSERT_TRUE(ExtTextOut(dc, 191, 5, ETO_CLIPPED, &field, text.c_str(),
                           static_cast<UINT>(text.size()), nullptr));
    const RECT drawnGreen = boundsOf(dc, green, all);
    const RECT drawnBlue = boundsOf(dc, blue, all);
    EXPECT_EQ(drawnGreen.left, field.left);
    EXPECT_EQ(drawnGreen.right, field.right);
    EXPECT_EQ(drawnGreen.top, field.top) << "the cell starts at y 5, above the field";
    EXPECT_LE(drawnGreen.bottom, field.bottom);
    EXPECT_GE(drawnBlue.left, field.left);
    EXPECT_LE(drawnBlue.right, field.right);
    EXPECT_GT(countOf(dc, blue, field), 20);

    // ETO_OPAQUE fills the whole rectangle, also in TRANSPARENT mode and for an empty text.
    clear();
    SetBkMode(dc, TRANSPARENT);
    const RECT box{10, 10, 40, 30};
    ASSERT_TRUE(ExtTextOut(dc, 10, 10, ETO_OPAQUE, &box, "", 0, nullptr));
    EXPECT_EQ(countOf(dc, green, all), 30 * 20);
    // Without ETO_CLIPPED the text may leave the rectangle.
    clear();
    SetBkMode(dc, OPAQUE);
    ExtTextOut(dc, 191, 5, 0, &field, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    EXPECT_LT(boundsOf(dc, green, all).left, field.left);
}

TEST_F(GdiWindow, transparent_text_leaves_the_background_and_text_out_draws_like_ext_text_out) {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, green);
    SetTextColor(dc, red);
    ASSERT_TRUE(TextOut(dc, 20, 20, "Kelvrix", 7));
    EXPECT_EQ(countOf(dc, green, all), 0);
    const int textPixels = countOf(dc, red, all);
    EXPECT_GT(textPixels, 30);
    // Every other pixel is still white: no grey edges around the glyphs.
    EXPECT_EQ(countOf(dc, white, all), 300 * 120 - textPixels);
    // Only the given count of bytes is drawn.
    clear();
    TextOut(dc, 20, 20, "Kelvrix", 3);
    EXPECT_LT(countOf(dc, red, all), textPixels);
    EXPECT_GT(countOf(dc, red, all), 0);
}

TEST_F(GdiWindow, draw_text_centres_clips_and_answers_the_height_of_its_lines) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, green);
    RECT line{0, 0, 300, 40};
    const int oneLine = DrawText(dc, "Version 1.0", -1, &line, DT_CENTER);
    EXPECT_GT(oneLine, 10);
    const RECT cell = boundsOf(dc, green, all);
    EXPECT_EQ(cell.top, 0);
    EXPECT_EQ(cell.bottom, oneLine);
    EXPECT_EQ(cell.left, (300 - (cell.right - cell.left)) / 2);

    clear();
    RECT two{0, 0, 300, 100};
    EXPECT_EQ(DrawText(dc, "Zeile 1\nZeile 2", -1, &two, DT_CENTER), 2 * oneLine);
    EXPECT_EQ(boundsOf(dc, green, all).bottom, 2 * oneLine);

    // A single line ignores the break and can be centred vertically.
    clear();
    RECT box{0, 20, 300, 100};
    EXPECT_EQ(DrawText(dc, "Zeile 1\nZeile 2", -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER),
              (20 + 100 - oneLine) / 2 - 20 + oneLine);
    EXPECT_EQ(boundsOf(dc, green, all).top, (20 + 100 - oneLine) / 2);

    // A text wider than its rectangle is clipped on both sides, unless DT_NOCLIP.
    clear();
    RECT narrow{100, 0, 140, 40};
    DrawText(dc, "Tango-Akkordeon", -1, &narrow, DT_CENTER);
    const RECT clipped = boundsOf(dc, green, all);
    EXPECT_EQ(clipped.left, 100);
    EXPECT_EQ(clipped.right, 140);
    clear();
    DrawText(dc, "Tango-Akkordeon", -1, &narrow, DT_CENTER | DT_NOCLIP);
    const RECT unclipped = boundsOf(dc, green, all);
    EXPECT_LT(unclipped.left, 100);
    EXPECT_GT(unclipped.right, 140);
    EXPECT_EQ(unclipped.left, (100 + 140 - (unclipped.right - unclipped.left)) / 2);
}

TEST_F(GdiWindow, draw_text_takes_an_ampersand_as_prefix_unless_told_not_to) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, green);
    RECT r{0, 0, 300, 40};
    DrawText(dc, "A&&B", -1, &r, DT_LEFT);
    const RECT doubled = boundsOf(dc, green, all);
    clear();
    DrawText(dc, "A&B", -1, &r, DT_LEFT | DT_NOPREFIX);
    const RECT literal = boundsOf(dc, green, all);
    EXPECT_EQ(doubled.right, literal.right) << "\"&&\" shows one \"&\"";
    clear();
    DrawText(dc, "A&B", -1, &r, DT_LEFT);
    EXPECT_LT(boundsOf(dc, green, all).right, literal.right) << "the prefix itself is not shown";
}

TEST_F(GdiWindow, a_selected_font_draws_the_text_and_stays_until_it_is_selected_out) {
    LOGFONT lf;
    lf.lfHeight = 30;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    const HFONT big = CreateFontIndirect(&lf);
    ASSERT_NE(big, 0);
    const int systemHeight = cellOf("Hall", 0, 0, TA_LEFT).bottom;
    const HGDIOBJ systemFont = SelectObject(dc, big);
    EXPECT_NE(systemFont, 0) << "the system font is a font like any other";
    const int bigHeight = cellOf("Hall", 0, 0, TA_LEFT).bottom;
    EXPECT_GT(bigHeight, systemHeight);
    EXPECT_LE(bigHeight, 30);
    EXPECT_FALSE(DeleteObject(big)) << "selected";
    EXPECT_EQ(SelectObject(dc, systemFont), big);
    EXPECT_EQ(cellOf("Hall", 0, 0, TA_LEFT).bottom, systemHeight);
    EXPECT_TRUE(DeleteObject(big));
    EXPECT_TRUE(DeleteObject(systemFont)) << "a stock object: nothing happens";
    EXPECT_EQ(cellOf("Hall", 0, 0, TA_LEFT).bottom, systemHeight);
}

// --- icons -------------------------------------------------------------------------------------

TEST_F(GdiWindow, draw_icon_leaves_the_transparent_pixels_of_the_icon_alone) {
    // 32 x 32: a blue frame two pixels wide around a transparent middle.
    std::vector<std::uint32_t> argb(32 * 32, 0x00000000u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x < 2 || y < 2 || x >= 30 || y >= 30)
                argb[static_cast<std::size_t>(y * 32 + x)] = 0xFF0000C8u;
    registerIcon(testInstance(), 710, 32, 32, argb.data());
    const HICON icon = LoadIcon(testInstance(), MAKEINTRESOURCE(710));
    ASSERT_NE(icon, 0);
    RECT under{50, 50, 82, 82};
    FillRect(dc, &under, GetStockObject(LTGRAY_BRUSH));
    ASSERT_TRUE(DrawIcon(dc, 50, 50, icon));
    EXPECT_EQ(GetPixel(dc, 50, 50), blue);
    EXPECT_EQ(GetPixel(dc, 81, 81), blue);
    EXPECT_EQ(GetPixel(dc, 66, 66), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 82, 66), white) << "32 pixels wide";
    EXPECT_EQ(countOf(dc, blue, all), 32 * 32 - 28 * 28);
    EXPECT_FALSE(DrawIcon(dc, 0, 0, 0));
    EXPECT_TRUE(DestroyIcon(icon));
}

// --- windows without a background --------------------------------------------------------------

TEST(GdiNullBrush, a_window_without_background_starts_with_the_screen_beneath_it) {
    // The desk shows a grey background and a red block drawn through GetDC: what the screen shows
    // of it is what the glass over it starts with.
    const HWND desk = makePopup("GdiTestDesk", LTGRAY_BRUSH, 0, 0, 400, 300);
    ASSERT_NE(desk, 0);
    const HDC deskDc = GetDC(desk);
    RECT block{310, 210, 330, 230};
    FillRect(deskDc, &block, GetStockObject(BLACK_BRUSH));
    SetPixel(deskDc, 340, 215, red);
    ReleaseDC(desk, deskDc);
    // The toolkit brings a window's update to the screen on its next frame.
    for (int i = 0; i < 10; ++i) {
        Sleep(10);
        win::testing::pumpMessages();
    }
    // Half on the grey window, half on the empty screen.
    const HWND glass = makePopup("GdiTestGlass", NULL_BRUSH, 300, 200, 200, 150);
    ASSERT_NE(glass, 0);
    const HDC dc = GetDC(glass);
    const COLORREF inside = GetPixel(dc, 5, 5);      // over the grey window
    const COLORREF outside = GetPixel(dc, 150, 120); // over no window
    EXPECT_NE(outside, RGB(0, 0, 0)) << "never black";
    EXPECT_NE(inside, RGB(0, 0, 0));
    EXPECT_EQ(outside, white);
    EXPECT_EQ(inside, RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 0)) << "drawn on the desk through GetDC";
    EXPECT_EQ(GetPixel(dc, 40, 15), red);
    // Painting keeps it: the null brush erases nothing.
    InvalidateRect(glass, nullptr, TRUE);
    win::testing::pumpMessages();
    EXPECT_EQ(GetPixel(dc, 5, 5), inside);
    ReleaseDC(glass, dc);
    DestroyWindow(glass);
    DestroyWindow(desk);
}

TEST(GdiScreen, a_large_window_reaches_the_screen_whole) {
    // The window's picture goes to the screen in bands of rows; every row must arrive. A black
    // stripe every seven rows on grey makes a lost or shifted band show as the wrong colour.
    constexpr int width = 700, height = 420;
    constexpr COLORREF grey = RGB(192, 192, 192), black = RGB(0, 0, 0);
    const HWND desk = makePopup("GdiTestLargeDesk", LTGRAY_BRUSH, 0, 0, width, height);
    ASSERT_NE(desk, 0);
    const HDC deskDc = GetDC(desk);
    for (int y = 0; y < height; y += 7) {
        RECT row{0, y, width, y + 1};
        FillRect(deskDc, &row, GetStockObject(BLACK_BRUSH));
    }
    ReleaseDC(desk, deskDc);
    for (int i = 0; i < 10; ++i) {
        Sleep(10);
        win::testing::pumpMessages();
    }
    // A window without background starts with what the screen shows beneath it.
    const HWND glass = makePopup("GdiTestLargeGlass", NULL_BRUSH, 0, 0, width, height);
    ASSERT_NE(glass, 0);
    const HDC dc = GetDC(glass);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x : {0, width / 2, width - 1})
            if (GetPixel(dc, x, y) != (y % 7 == 0 ? black : grey)) ++wrong;
    EXPECT_EQ(wrong, 0) << "rows missing or moved on the screen";
    ReleaseDC(glass, dc);
    DestroyWindow(glass);
    DestroyWindow(desk);
}

TEST(GdiScreen, a_window_painted_only_by_its_background_keeps_it_under_later_drawing) {
    // A background that fills the whole window is kept as its colour alone; what is drawn
    // later lands on that colour, on the screen and for GetPixel.
    constexpr COLORREF grey = RGB(192, 192, 192), black = RGB(0, 0, 0);
    const HWND desk = makePopup("GdiTestGreyDesk", LTGRAY_BRUSH, 0, 0, 300, 200);
    ASSERT_NE(desk, 0);
    HDC dc = GetDC(desk);
    EXPECT_EQ(GetPixel(dc, 150, 100), grey);
    RECT block{10, 10, 20, 20};
    FillRect(dc, &block, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(dc, 15, 15), black);
    EXPECT_EQ(GetPixel(dc, 25, 15), grey) << "the background around what was drawn";
    EXPECT_EQ(GetPixel(dc, 299, 199), grey);
    ReleaseDC(desk, dc);
    // Painted anew, the background covers the block again.
    InvalidateRect(desk, nullptr, TRUE);
    win::testing::pumpMessages();
    dc = GetDC(desk);
    EXPECT_EQ(GetPixel(dc, 15, 15), grey);
    ReleaseDC(desk, dc);
    for (int i = 0; i < 10; ++i) {
        Sleep(10);
        win::testing::pumpMessages();
    }
    const HWND glass = makePopup("GdiTestGreyGlass", NULL_BRUSH, 0, 0, 300, 200);
    ASSERT_NE(glass, 0);
    dc = GetDC(glass);
    EXPECT_EQ(GetPixel(dc, 15, 15), grey) << "what the screen shows";
    EXPECT_EQ(GetPixel(dc, 299, 199), grey);
    ReleaseDC(glass, dc);
    DestroyWindow(glass);
    DestroyWindow(desk);
}

TEST(GdiBitmaps, a_bitmap_drawn_in_code_is_drawn_once_when_first_loaded) {
    int drawings = 0;
    registerDrawnBitmap(testInstance(), 77, 3, 2, [&drawings](std::uint32_t* argb) {
        ++drawings;
        for (int i = 0; i < 6; ++i)
            argb[i] = i == 4 ? 0xFF0000C8u : 0xFF00A000u;
    });
    EXPECT_EQ(drawings, 0) << "registering draws nothing";
    const HBITMAP first = LoadBitmap(testInstance(), MAKEINTRESOURCE(77));
    ASSERT_NE(first, 0);
    EXPECT_EQ(drawings, 1);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, first);
    EXPECT_EQ(GetPixel(dc, 0, 0), green);
    EXPECT_EQ(GetPixel(dc, 1, 1), blue); // pixel 4: row 1, column 1
    EXPECT_EQ(GetPixel(dc, 2, 1), green);
    SelectObject(dc, old);
    DeleteDC(dc);
    const HBITMAP second = LoadBitmap(testInstance(), MAKEINTRESOURCE(77));
    EXPECT_EQ(drawings, 1) << "the pixels are kept";
    DeleteObject(first);
    DeleteObject(second);
}

} // namespace
