// The library's boxes in a program that runs headless: each returns its refusal at once.
#include <kxdialog/info_box.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;

TEST(HeadlessDialogs, the_info_box_returns_at_once_when_nobody_can_see_it) {
    // On a thread of its own, so a box left waiting fails the test instead of hanging it.
    auto shown = std::async(std::launch::async,
                            [] { return dlgInfo(0, "Orvial Set-Up", "Version 1.0", "Kelvrix"); });
    ASSERT_EQ(shown.wait_for(5s), std::future_status::ready) << "the box is waiting for a key";
    EXPECT_EQ(shown.get(), 0);
}

} // namespace
