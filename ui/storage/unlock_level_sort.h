// The order of the build shop and the storage tabs: ascending by unlock level, rows of one level kept in
// their input order.
#pragma once
#include <algorithm>
#include <vector>

namespace isle::ui {

// A stable ascending sort by `key(row)`; levels below 0 count as 0.
template <class Row, class Key>
std::vector<Row> SortByUnlockLevel(std::vector<Row> rows, Key key) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return std::max(0, key(a)) < std::max(0, key(b)); });
    return rows;
}

}  // namespace isle::ui
