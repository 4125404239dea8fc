/*
 * Clamps the beat count first and cuts rows from the result, so both functions agree on the number
 * of dots.
 */
#include "kit/beat_rows.h"

#include <algorithm>

namespace zentrik {

namespace {
constexpr int maxDots = 32;
constexpr int dotsPerRow = 8;
}  // namespace

int beatDotCount(int beatsPerBar) {
    return std::clamp(beatsPerBar, 0, maxDots);
}

std::vector<int> beatRowSizes(int beatsPerBar) {
    std::vector<int> rows;
    // 20 beats give {8, 8, 4}; zero or fewer give no rows.
    for (int left = beatDotCount(beatsPerBar); left > 0; left -= dotsPerRow)
        rows.push_back(std::min(left, dotsPerRow));
    return rows;
}

}  // namespace zentrik
