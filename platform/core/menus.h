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

struct MenuEntry {
    UINT flags;
    UINT idOrPopup;
    std::string text;
};
// The items of a menu as they were appended; empty for a handle that is no menu.
std::vector<MenuEntry> menuEntries(HMENU menu);

} // namespace win::detail
