// The items of a list box: sorted insertion and the prefix search, without any drawing.
#pragma once

#include <string>
#include <vector>

namespace win::detail {

struct ListBoxModel {
    std::vector<std::string> items;
    int selection = -1;
    bool sorted = false;

    // Index of the new item; a sorted list keeps equal texts in the order they came.
    int add(const std::string& text);
    int insert(int index, const std::string& text); // -1 appends
    int remove(int index);                          // count left, or -1
    void clear();
    // First item from after `start` (wrapping round) that begins with prefix, ignoring case;
    // start -1 searches from the top. -1 when none.
    int findPrefix(int start, const std::string& prefix) const;
    bool select(int index); // -1 clears the selection; false for an index out of range
};

} // namespace win::detail
