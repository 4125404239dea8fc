#pragma once

// The positions of a list's items grouped by bar number, so per-bar questions
// about a song (which changes, patterns, loops or events sit on this bar?) cost
// a binary search instead of a scan of the whole list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrik {

class BarLookup {
public:
    // `barOf(item)` gives the bar an item sits on.
    template <typename Item, typename BarOf>
    BarLookup(const std::vector<Item> &items, BarOf barOf) {
        _bars.reserve(items.size());
        for (const auto &item : items) _bars.push_back(barOf(item));
        sortByBar();
    }

    // Positions in the list of the items on `bar`, in list order.
    std::span<const std::size_t> at(std::int64_t bar) const;

private:
    void sortByBar();

    std::vector<std::int64_t> _bars;  // ascending, parallel to _positions
    std::vector<std::size_t> _positions;
};

}  // namespace zentrik
