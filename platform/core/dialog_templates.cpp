// The registered dialog templates of each deliverable, and the check of a template's table.
#include "core/dialog_manager.h"
#include "core/handles.h"
#include "core/text_fold.h"
#include "win/user.h"

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace win::detail {
namespace {

// A map keeps its entries in place as others are added, which the pointers from
// findDialogTemplate, held by open dialogs, rely on.
std::map<std::pair<HINSTANCE, UINT>, DialogTemplate>& templates() {
    static std::map<std::pair<HINSTANCE, UINT>, DialogTemplate> all;
    return all;
}

bool isButtonClass(const char* className) {
    const std::string c = foldCase(className ? className : "");
    return c == "button" || c == "borbtn";
}

std::string idText(int id) {
    return std::to_string(id);
}

} // namespace

// Takes a number packed into the pointer or a string such as "#120"; both give an id to look up
// with the instance.
const DialogTemplate* findDialogTemplate(HINSTANCE instance, LPCSTR name) {
    UINT id = 0;
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    } else if (name[0] == '#') {
        char* end = nullptr;
        const long n = std::strtol(name + 1, &end, 10);
        // Refuses "#" alone, trailing characters as in "#12x", and numbers beyond 16 bits.
        if (!*(name + 1) || *end || n < 0 || n > 0xFFFF) return nullptr;
        id = static_cast<UINT>(n);
    } else {
        return nullptr; // templates are known by number only
    }
    auto it = templates().find({instance, id});
    return it == templates().end() ? nullptr : &it->second;
}

} // namespace win::detail

namespace win {
using namespace detail;

// Stores a copy. An unknown instance is ignored, and the same id registered again overwrites the
// earlier template.
void registerDialog(HINSTANCE instance, const DialogTemplate& dialog) {
    if (!handleObject(instance, HandleKind::Instance)) return;
    templates()[{instance, dialog.id}] = dialog;
}

// Collects every problem instead of stopping at the first; an empty list means none was found.
std::vector<std::string> validateDialog(const DialogTemplate& dialog) {
    std::vector<std::string> problems;
    const std::string name = "dialog " + std::to_string(dialog.id) + ": ";
    // `reported` keeps an id used three times from being listed twice.
    std::set<int> seen, reported;
    std::vector<int> defaults;
    for (const DialogItem& item : dialog.items) {
        const int id = static_cast<std::int16_t>(item.id); // ids are 16 bits: 0xFFFF is -1
        // 0 and -1 are exempt from the duplicate check, as controls that are never looked up
        // commonly share them.
        if (id != 0 && id != -1) {
            if (!seen.insert(id).second && reported.insert(id).second)
                problems.push_back(name + "control id " + idText(id) + " is used more than once");
        }
        if (!item.className || !*item.className) {
            problems.push_back(name + "control " + idText(id) + " has no class");
            // The checks below need the class name.
            continue;
        }
        if (isButtonClass(item.className) && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            defaults.push_back(id);
        const bool combo = foldCase(item.className) == "combobox";
        // A combo box's height includes its drop-down list, which may hang below the dialog, so
        // only its top is compared.
        const int bottom = combo ? item.y : item.y + item.cy;
        // Touching the edge is allowed: x = 90 with cx = 10 fits a dialog 100 units wide.
        if (item.x < 0 || item.y < 0 || item.cx < 0 || item.cy < 0 ||
            item.x + item.cx > dialog.cx || bottom > dialog.cy)
            problems.push_back(name + "control " + idText(id) + " (" + item.className +
                               ") reaches outside the dialog");
    }
    // Enter can press only one default button, so all candidates are named in a single message.
    if (defaults.size() > 1) {
        std::string list;
        for (int id : defaults)
            list += (list.empty() ? "" : ", ") + idText(id);
        problems.push_back(name + "more than one default button (" + list + ")");
    }
    return problems;
}

} // namespace win
