// The Qt side of windows: one widget per window, and the built-in control kinds.
#pragma once

#include "core/window_table.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace win::detail {

// The widget of a window of a registered class: input becomes posted messages, and painting goes
// through WM_PAINT into a surface of its own, so GetDC can draw outside the paint event too.
class WindowWidget : public QWidget {
  public:
    WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
    HWND hwnd() const { return hwnd_; }
    // The window's picture, made when something draws into it or reads it.
    QImage& surface();
    // The whole window painted one colour, as a background often is: no picture is kept.
    void paintAll(const QColor& colour);
    // Before a window without background is shown: its surface becomes the screen beneath it.
    void startFromScreen();
    void markDirty(const QRect& area);
    bool takeDirty(QRect* area);
    bool programMove = false; // geometry being set by the program, not by the user
    bool takesInput() const { return IsWindowEnabled(hwnd_) != FALSE; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;

  private:
    void noteSize();

    HWND hwnd_;
    QImage surface_;
    std::optional<QColor> uniform_; // instead of a picture all of that colour
    QSize seenSize_;
    QRect dirty_;
};

// A control that turns the font it is given into a toolkit font only when it draws or lays out
// text: making one measures it, and the first measuring of a face reads its files. Bitmap
// buttons and empty lists never do.
class FontOnDemand {
  public:
    virtual void fontGiven(HFONT font) = 0;

  protected:
    ~FontOnDemand() = default;
};

// The labels' way: the font given last, else the system font, set before the first text.
class LabelFont : public FontOnDemand {
  public:
    explicit LabelFont(QWidget& control) : control_(control) {}
    void fontGiven(HFONT font) override;

  protected:
    void takeFont();

  private:
    QWidget& control_;
    HFONT given_ = 0;
    bool taken_ = false;
};

using ControlFactory = QWidget* (*)(Window& w, QWidget* parent);
void registerControl(const char* className, WNDPROC proc, ControlFactory factory);
void registerBuiltInControls();
// From now on edits, list boxes and combo boxes send their focus notifications.
void watchFocus();
// Alt alone sends WM_SYSCOMMAND SC_KEYMENU to the top-level window with the focus.
void watchMenuKey();
// The colours of a pop-up menu: white on navy for the item under the pointer.
QPalette menuPalette(QPalette palette);

QWidget* widgetOf(HWND hwnd);
HWND windowOfWidget(
    const QWidget* widget); // the window a widget (or one of its parents) belongs to
// WM_COMMAND to the control's parent with the control's id and the notification code.
void notifyParent(HWND control, WORD code);
// Virtual-key code of a Qt key event, 0 when it has none.
UINT virtualKeyOf(int qtKey, const QString& text);

} // namespace win::detail
