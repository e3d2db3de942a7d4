// A Qt program of someone else's that links the libraries: it makes its own application object
// after they are loaded, and the keyboard window opens in that application.
#include <kxdialog/info_box.h>
#include <kxmidi/keyboard.h>

#include <win/testing.h>
#include <win/user.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

QWidget* shownTopLevel(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

TEST(ForeignApplication, keeps_its_own_application_object_and_shows_the_keyboard_in_it) {
    // Both libraries are loaded (this program calls into them below), yet nothing of the
    // toolkit exists before the program makes it.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);

    static int argc = 1;
    static char name[] = "fremd";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    app.setApplicationName("fremd");

    win::testing::FakeMidi midi({{{"Roland Audio Producer VAV-10"}}});
    win::testing::BoxScript boxes; // the card is there: no box may come
    win::HMIDIOUT out = 0;
    win::tagRECT at{100, 100, 0, 0};
    const win::HWND keyboard = static_cast<win::HWND>(keyMain(0, at, 1, &out, 0));
    ASSERT_NE(keyboard, 0);
    win::UpdateWindow(keyboard);
    QApplication::processEvents();

    EXPECT_EQ(QCoreApplication::instance(), &app);
    EXPECT_EQ(app.applicationName(), "fremd");
    QWidget* shown = shownTopLevel("Orvial Set-Up Orgel");
    ASSERT_NE(shown, nullptr);
    // The keyboard is drawn: keys, fields and sliders give many colours, an empty window one.
    const QImage picture = shown->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    EXPECT_GE(colours.size(), 4u);

    win::SendMessage(keyboard, win::WM_CLOSE, 0, 0);
    QApplication::processEvents();
    EXPECT_FALSE(win::IsWindow(keyboard));
    EXPECT_TRUE(boxes.unexpected().empty());
    // dlgInfo is reachable from here as well; linking it is what this program needs of KXDIALOG.
    EXPECT_NE(reinterpret_cast<void*>(&dlgInfo), nullptr);
}

} // namespace
