#include "win/kernel.h"
#include "win/testing.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace win;

namespace {

// Every test leaves the block count where it found it.
class GlobalMemory : public ::testing::Test {
  protected:
    void SetUp() override { before_ = win::testing::liveGlobalBlocks(); }
    void TearDown() override {
        win::testing::failNextGlobalAllocs(0);
        EXPECT_EQ(win::testing::liveGlobalBlocks(), before_);
    }
    int before_ = 0;
};

TEST_F(GlobalMemory, blocks_are_separate_and_keep_their_contents) {
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 64);
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(win::testing::liveGlobalBlocks(), before_ + 2);

    auto* pa = static_cast<char*>(GlobalLock(a));
    auto* pb = static_cast<char*>(GlobalLock(b));
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    std::memset(pa, 'a', 64);
    std::memset(pb, 'b', 64);
    GlobalUnlock(a);
    GlobalUnlock(b);

    pa = static_cast<char*>(GlobalLock(a));
    EXPECT_EQ(pa[0], 'a');
    EXPECT_EQ(pa[63], 'a');
    GlobalUnlock(a);

    EXPECT_EQ(GlobalFree(a), 0);
    EXPECT_EQ(GlobalFree(b), 0);
}

TEST_F(GlobalMemory, zero_init_clears_the_block_and_plain_allocation_does_not_promise_it) {
    HGLOBAL zeroed = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 256);
    HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 256);
    const auto* z = static_cast<const unsigned char*>(GlobalLock(zeroed));
    const auto* p = static_cast<const unsigned char*>(GlobalLock(plain));
    ASSERT_NE(z, nullptr);
    ASSERT_NE(p, nullptr);
    int zeroBytes = 0, plainZeroBytes = 0;
    for (int i = 0; i < 256; ++i) {
        zeroBytes += z[i] == 0;
        plainZeroBytes += p[i] == 0;
    }
    EXPECT_EQ(zeroBytes, 256);
    // Code that forgets GMEM_ZEROINIT must not find zeros by luck.
    EXPECT_EQ(plainZeroBytes, 0);
    GlobalUnlock(zeroed);
    GlobalUnlock(plain);
    GlobalFree(zeroed);
    GlobalFree(plain);
}

TEST_F(GlobalMemory, unlock_tells_whether_the_block_is_still_locked) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* first = GlobalLock(h);
    void* second = GlobalLock(h);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalUnlock(h), TRUE);  // one lock left
    EXPECT_EQ(GlobalUnlock(h), FALSE); // now unlocked
    EXPECT_EQ(GlobalUnlock(h), FALSE); // was not locked
    GlobalFree(h);
}

TEST_F(GlobalMemory, freed_and_foreign_handles_are_refused) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalFree(h), h); // the handle back means failure
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalLock(0), nullptr);

    // A handle of another kind is not a memory block.
    HMIDIOUT out = 0;
    win::testing::FakeMidiSetup setup;
    setup.outputs = {{"Port"}};
    win::testing::FakeMidi midi(setup);
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(GlobalLock(out), nullptr);
    EXPECT_EQ(GlobalFree(out), out);
    midiOutClose(out);
}

TEST_F(GlobalMemory, injected_failures_hit_exactly_the_next_allocations) {
    win::testing::failNextGlobalAllocs(2);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16), 0);
    EXPECT_EQ(win::testing::liveGlobalBlocks(), before_);
    HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(third, 0);
    GlobalFree(third);

    win::testing::failNextGlobalAllocs(1);
    win::testing::failNextGlobalAllocs(0); // taken back
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(h, 0);
    GlobalFree(h);
}

TEST_F(GlobalMemory, zero_byte_block_is_still_a_block) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, 0);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

} // namespace
