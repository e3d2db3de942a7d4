// The menu resources as data. LoadMenu is not offered by our platform, so the submenus are put
// together from this table with CreatePopupMenu and AppendMenu.
#include "resources/menus.h"

#include <win/user.h>

namespace orvialst {

namespace {

const std::vector<SubmenuEntry> table = {
    {100,
     "&Datei",
     {{124, "&Neu"},
      {123, "Ö&ffnen..."},
      {133, "&Speichern..."},
      {0, nullptr},
      {136, "&Größe ändern"},
      {135, "Inf&o..."},
      {134, "&Beenden"}}},
    {101,
     "&Set-Up",
     {{100, "&Kanal"},
      {101, "&Schlagzeug"},
      {102, "K&anäle"},
      {103, "S&timmen"},
      {104, "&Hall"},
      {105, "&Chorus"}}},
    {102,
     "&Midi",
     {{122, "&Kanäle senden"},
      {132, "Schlag&zeug senden"},
      {131, "&Alles senden"},
      {127, "Vom Gerät &holen ..."},
      {0, nullptr},
      {125, "Set-&Up"}}},
};

} // namespace

const std::vector<SubmenuEntry>& popupMenuTable() {
    return table;
}

win::HMENU buildPopupMenu() {
    const win::HMENU menu = win::CreatePopupMenu();
    if (!menu) return 0;
    for (const SubmenuEntry& sub : table) {
        const win::HMENU popup = win::CreatePopupMenu();
        if (!popup) continue;
        for (const MenuItemEntry& item : sub.items) {
            if (item.command == 0)
                win::AppendMenu(popup, win::MF_SEPARATOR, 0, nullptr);
            else
                win::AppendMenu(popup, win::MF_STRING, static_cast<win::UINT>(item.command),
                                item.text);
        }
        win::AppendMenu(menu, win::MF_POPUP, popup, sub.title);
    }
    return menu;
}

} // namespace orvialst
