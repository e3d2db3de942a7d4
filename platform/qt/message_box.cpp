// The BWCC message box: modal, German buttons, the answers MessageBox gives.
#include "core/backend.h"
#include "core/test_hooks.h"
#include "qt/widgets.h"
#include "win/bwcc.h"

#include <QMessageBox>
#include <QPushButton>

namespace win::detail {

std::function<int(const BoxRequest&)> boxHook;

} // namespace win::detail

namespace win {
using namespace detail;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    cancelModes();
    BoxRequest request{owner, text ? text : "", caption ? caption : "Fehler", style};
    if (boxHook) return boxHook(request);
    backend::ensureApplication();

    QWidget* ownerWidget = widgetOf(owner);
    if (ownerWidget) ownerWidget = ownerWidget->window();
    QMessageBox box(ownerWidget);
    box.setWindowTitle(QString::fromUtf8(request.caption.c_str()));
    box.setText(QString::fromUtf8(request.text.c_str()));
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice {
        const char* label;
        int answer;
        QMessageBox::ButtonRole role;
    };
    std::vector<Choice> choices;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{"OK", IDOK, QMessageBox::AcceptRole}, {"Abbrechen", IDCANCEL, QMessageBox::RejectRole}};
        break;
    case MB_YESNOCANCEL:
        choices = {{"Ja", IDYES, QMessageBox::YesRole},
                   {"Nein", IDNO, QMessageBox::NoRole},
                   {"Abbrechen", IDCANCEL, QMessageBox::RejectRole}};
        break;
    case MB_YESNO:
        choices = {{"Ja", IDYES, QMessageBox::YesRole}, {"Nein", IDNO, QMessageBox::NoRole}};
        break;
    default:
        choices = {{"OK", IDOK, QMessageBox::AcceptRole}};
        break;
    }
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const Choice& c : choices) buttons.emplace_back(box.addButton(QString::fromUtf8(c.label), c.role), c.answer);
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
    // Closing the box by its frame or Escape answers like the last button where that is
    // Cancel, and like the only button of an OK box. A Yes/No box without Cancel answers No.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button) return answer;
    return buttons.back().second;
}

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    return MessageBox(owner, text, caption, style);
}

} // namespace win
