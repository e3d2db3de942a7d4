// The emblem's run table keeps its format, and drawing it sets exactly its visible pixels.
#include "emblem.h"

#include "win/gdi.h"
#include "win/kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace kxdialog;

namespace {

TEST(EmblemTable, has_every_row_from_the_bottom_up_with_one_to_four_ordered_runs_inside_the_field) {
    ASSERT_GT(emblemRunCount, 0u);
    // Counts the runs of each row for the last loop, which also finds rows missing at the end of
    // the table; comparing neighbours cannot show those.
    std::vector<int> runsPerRow(emblemRows, 0);
    for (std::size_t i = 0; i < emblemRunCount; ++i) {
        const EmblemRun& run = emblemRuns[i];
        SCOPED_TRACE(testing::Message()
                     << "run " << i << " row " << run.row << " column " << run.column);
        // An ASSERT, because run.row is used as an index into runsPerRow below.
        ASSERT_LT(run.row, emblemRows);
        EXPECT_GE(run.byteCount, 1);
        // Columns count bytes of two pixels, so 240 pixels are 120 bytes: a run of 2 bytes may
        // start at column 118 at the latest.
        EXPECT_LE(run.column + run.byteCount, emblemFieldBytes) << "inside the 240-pixel field";
        EXPECT_EQ(run.reserved, 0);
        ++runsPerRow[run.row];
        if (i > 0) {
            const EmblemRun& before = emblemRuns[i - 1];
            ASSERT_GE(run.row, before.row) << "rows ascend";
            EXPECT_LE(run.row, before.row + 1) << "no row left out";
            if (run.row == before.row) {
                // Runs may touch. One at column 10 with 3 bytes ends before 13, and the next may
                // start at 13.
                EXPECT_GE(run.column, before.column + before.byteCount)
                    << "ordered, not overlapping";
            }
        }
    }
    EXPECT_EQ(emblemRuns[0].row, 0);
    for (int row = 0; row < emblemRows; ++row) {
        EXPECT_GE(runsPerRow[row], 1) << "row " << row;
        EXPECT_LE(runsPerRow[row], emblemMaxRunsPerRow) << "row " << row;
    }
}

TEST(EmblemTable, pixel_bytes_follow_one_another_in_run_order) {
    const std::uint8_t* next = emblemRuns[0].pixels;
    std::size_t total = 0;
    for (std::size_t i = 0; i < emblemRunCount; ++i) {
        EXPECT_EQ(emblemRuns[i].pixels, next) << "run " << i;
        // Taken from the run's own pointer and not from the expected one, so a single gap is
        // reported once and not again for the runs behind it.
        next = emblemRuns[i].pixels + emblemRuns[i].byteCount;
        total += emblemRuns[i].byteCount;
    }
    EXPECT_EQ(total, emblemPixelBytes);
    // A run neither starts nor ends with a byte that shows nothing: those are left out.
    for (std::size_t i = 0; i < emblemRunCount; ++i) {
        const EmblemRun& run = emblemRuns[i];
        // In 0xBB both pixels have the transparent index 11. A byte such as 0xB0 may stand at
        // either end, as one of its pixels shows.
        EXPECT_NE(run.pixels[0], 0xBB) << "run " << i;
        EXPECT_NE(run.pixels[run.byteCount - 1], 0xBB) << "run " << i;
    }
}

TEST(EmblemPalette, is_the_standard_sixteen_colours_with_yellow_as_the_transparent_index) {
    EXPECT_EQ(emblemPalette[0], win::RGB(0, 0, 0));
    // Entries 4, 9 and 12 would fail if red and blue were swapped in the table; the greys would
    // not show it.
    EXPECT_EQ(emblemPalette[4], win::RGB(0, 0, 128));
    EXPECT_EQ(emblemPalette[7], win::RGB(192, 192, 192));
    EXPECT_EQ(emblemPalette[8], win::RGB(128, 128, 128));
    EXPECT_EQ(emblemPalette[9], win::RGB(255, 0, 0));
    EXPECT_EQ(emblemPalette[emblemTransparent], win::RGB(255, 255, 0));
    EXPECT_EQ(emblemPalette[12], win::RGB(0, 0, 255));
    EXPECT_EQ(emblemPalette[15], win::RGB(255, 255, 255));
}

// Draws the emblem into a 320 x 244 bitmap filled with a colour the palette does not have.
class EmblemDrawing : public testing::Test {
  protected:
    static constexpr win::COLORREF ground = win::RGB(10, 20, 30);
    void SetUp() override {
        const win::HINSTANCE instance = win::moduleInstance("emblem_tests");
        // The same colour as ground, here as opaque ARGB: 0A, 14 and 1E are 10, 20 and 30.
        std::vector<std::uint32_t> argb(320 * 244, 0xFF0A141Eu);
        win::registerBitmap(instance, 1, 320, 244, argb.data());
        bitmap = win::LoadBitmap(instance, win::MAKEINTRESOURCE(1));
        ASSERT_NE(bitmap, 0);
        dc = win::CreateCompatibleDC(0);
        // Kept for TearDown, which must select it back: GDI does not delete a bitmap that is still
        // selected into a device context.
        original = win::SelectObject(dc, bitmap);
        drawEmblem(dc);
    }
    void TearDown() override {
        win::SelectObject(dc, original);
        win::DeleteDC(dc);
        win::DeleteObject(bitmap);
    }
    win::HBITMAP bitmap = 0;
    win::HDC dc = 0;
    win::HGDIOBJ original = 0;
};

TEST_F(EmblemDrawing, sets_every_visible_pixel_of_every_run_and_leaves_the_transparent_ones) {
    std::set<std::pair<int, int>> covered;
    int visible = 0;
    for (std::size_t i = 0; i < emblemRunCount; ++i) {
        const EmblemRun& run = emblemRuns[i];
        // Rows count from the bottom: row 0 is y 204 and row 163 is y 41.
        const int y = 204 - run.row;
        for (int j = 0; j < run.byteCount; ++j) {
            const int x = 40 + 2 * (run.column + j);
            const unsigned pair = run.pixels[j];
            // The high half is the left pixel. A byte 0xB4 leaves x as it was and sets x + 1 to
            // palette entry 4.
            const unsigned nibbles[2] = {pair >> 4, pair & 0x0F};
            for (int half = 0; half < 2; ++half) {
                // Transparent pixels go in too, since they are compared with ground right here.
                covered.insert({x + half, y});
                const win::COLORREF want =
                    nibbles[half] == emblemTransparent ? ground : emblemPalette[nibbles[half]];
                visible += nibbles[half] != emblemTransparent;
                ASSERT_EQ(win::GetPixel(dc, x + half, y), want)
                    << "run " << i << " pixel " << x + half;
            }
        }
    }
    // Keeps the test from passing on a table that is nearly all transparent.
    EXPECT_GT(visible, 10000);
    // Nothing outside the runs changes; the field is x 40..279, y 41..204.
    for (int y = 0; y < 244; ++y)
        for (int x = 0; x < 320; ++x)
            if (!covered.count({x, y})) {
                ASSERT_EQ(win::GetPixel(dc, x, y), ground) << x << "," << y;
            }
}

} // namespace
