// The dialog object's procedure instance, made and released with the object.
#include "dialog_object.h"

#include "ids.h"
#include "instance.h"

#include <win/user.h>

namespace orvialst {

using namespace win;

DialogObject::DialogObject(int id)
    : templateName(MAKEINTRESOURCE(static_cast<WORD>(id))),
      dialogId(static_cast<std::int16_t>(id)) {
    const bool fileDialog = id == dlgOpenFile || id == dlgSaveFile;
    dlgProcInstance = MakeProcInstance(fileDialog ? reinterpret_cast<FARPROC>(DLGFILEPROC)
                                                  : reinterpret_cast<FARPROC>(DLGSETPROC),
                                       programInstance());
}

DialogObject::~DialogObject() {
    FreeProcInstance(dlgProcInstance);
}

} // namespace orvialst
