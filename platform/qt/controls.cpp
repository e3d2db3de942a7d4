// The built-in control classes, registered once with the application.
#include "qt/widgets.h"

namespace win::detail {

void registerListBox();

void registerBuiltInControls() { registerListBox(); }

} // namespace win::detail
