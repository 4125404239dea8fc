/*
 * Sorts bar numbers and list positions in step, so a binary search over the bars gives the
 * matching slice of positions.
 */
#include "core/timing/bar_lookup.h"

#include <algorithm>
#include <numeric>

namespace zentrik {

void BarLookup::sortByBar() {
    _positions.resize(_bars.size());
    std::iota(_positions.begin(), _positions.end(), std::size_t{0});
    // Stable, so items on one bar keep their list order.
    std::stable_sort(_positions.begin(), _positions.end(),
                     [this](std::size_t a, std::size_t b) { return _bars[a] < _bars[b]; });
    // Bars {5, 2, 5} give positions {1, 0, 2} and sorted bars {2, 5, 5}; at(5) then returns
    // positions {0, 2}.
    std::vector<std::int64_t> sortedBars;
    sortedBars.reserve(_bars.size());
    for (const auto position : _positions) sortedBars.push_back(_bars[position]);
    _bars = std::move(sortedBars);
}

std::span<const std::size_t> BarLookup::at(std::int64_t bar) const {
    // A bar without items gives an empty span.
    const auto [first, last] = std::equal_range(_bars.begin(), _bars.end(), bar);
    const auto offset = static_cast<std::size_t>(first - _bars.begin());
    return std::span<const std::size_t>(_positions).subspan(offset, static_cast<std::size_t>(last - first));
}

}  // namespace zentrik
