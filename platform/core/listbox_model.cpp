// The list box's items: sorted insertion and the prefix search.
#include "core/listbox_model.h"

#include "core/text_fold.h"

#include <algorithm>

namespace win::detail {

int ListBoxModel::add(const std::string& text) {
    if (!sorted) return insert(-1, text);
    auto at = std::upper_bound(
        items.begin(), items.end(), text,
        [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return insert(static_cast<int>(at - items.begin()), text);
}

int ListBoxModel::insert(int index, const std::string& text) {
    if (index < 0 || index > static_cast<int>(items.size())) index = static_cast<int>(items.size());
    items.insert(items.begin() + index, text);
    if (selection >= index) ++selection;
    return index;
}

int ListBoxModel::remove(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return -1;
    items.erase(items.begin() + index);
    if (selection == index)
        selection = -1;
    else if (selection > index)
        --selection;
    return static_cast<int>(items.size());
}

void ListBoxModel::clear() {
    items.clear();
    selection = -1;
}

int ListBoxModel::findPrefix(int start, const std::string& prefix) const {
    const int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (startsWithNoCase(items[i], prefix)) return i;
    }
    return -1;
}

bool ListBoxModel::select(int index) {
    if (index == -1) {
        selection = -1;
        return true;
    }
    if (index < 0 || index >= static_cast<int>(items.size())) {
        selection = -1;
        return false;
    }
    selection = index;
    return true;
}

} // namespace win::detail
