// The pop-up menu of the main window: three submenus, the menu resources 100..102 as a table.
#pragma once

#include <win/types.h>

#include <vector>

namespace orvialst {

struct MenuItemEntry {
    int command; // 0 = separator
    const char* text;
};

struct SubmenuEntry {
    int menuId;
    const char* title;
    std::vector<MenuItemEntry> items;
};

const std::vector<SubmenuEntry>& popupMenuTable();

// A pop-up menu holding the three submenus; the caller destroys it (with its submenus).
win::HMENU buildPopupMenu();

} // namespace orvialst
