// Pop-up menus as data: what AppendMenu added, for the back-end that shows them.
#pragma once

#include "win/types.h"

#include <string>
#include <vector>

namespace win::detail {

struct MenuItem {
    UINT flags;
    UINT idOrPopup;
    std::string text;
};

struct MenuObject {
    std::vector<MenuItem> items;
};

MenuObject* menuOf(HMENU menu);

} // namespace win::detail
