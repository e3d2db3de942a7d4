// The progress window of "Vom Gerät holen" as a template: the count of the requests and
// "Abbrechen".
#include "resources/fetch_dialog.h"

#include "ids.h"

#include <win/bwcc.h>
#include <win/user.h>

namespace orvialst {

using namespace win;

namespace {

constexpr DialogItem fetchItems[] = {
    {"BorStatic", "", idFetchProgressText, WS_VISIBLE | SS_CENTER, 8, 8, 150, 10},
    {"BorShade", "", -1, WS_VISIBLE | BSS_HDIP, 4, 24, 158, 2},
    {"BorBtn", "Abbrechen", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 61, 30, 44, 20},
};

// Modeless and visible at once; the caption names the command.
constexpr DialogTemplate fetchTemplate{dlgFetchProgress,
                                       WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                       40,
                                       40,
                                       166,
                                       56,
                                       "BorDlg",
                                       "Vom Gerät holen",
                                       "Arial",
                                       10,
                                       fetchItems};

} // namespace

const DialogTemplate& fetchDialogTemplate() {
    return fetchTemplate;
}

void registerFetchDialog(HINSTANCE instance) {
    registerDialog(instance, fetchTemplate);
}

} // namespace orvialst
