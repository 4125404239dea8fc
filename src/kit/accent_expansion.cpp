#include "kit/accent_expansion.h"

#include <algorithm>

namespace zentrik {

namespace {

const SongLoop *loopStartingAt(const std::vector<SongLoop> &sortedLoops, std::int64_t bar) {
    const auto found = std::find_if(sortedLoops.begin(), sortedLoops.end(),
                                    [bar](const SongLoop &loop) { return loop.startBar() == bar; });
    return found == sortedLoops.end() ? nullptr : &*found;
}

// The pattern at the greatest barIndex not above the bar whose pass matches.
const SongBarBeatPattern *latestPattern(const std::vector<SongBarBeatPattern> &sortedPatterns,
                                        std::int64_t bar, std::optional<std::int64_t> pass) {
    const auto found =
        std::find_if(sortedPatterns.rbegin(), sortedPatterns.rend(), [&](const SongBarBeatPattern &pattern) {
            return pattern.barIndex() <= bar && pattern.repeatPass() == pass;
        });
    return found == sortedPatterns.rend() ? nullptr : &*found;
}

}  // namespace

std::vector<AccentLevel> accentsForBar(const Song &song, std::int64_t bar, std::optional<std::int64_t> pass) {
    std::vector<SongBarBeatPattern> patterns = song.beatPatterns();
    std::stable_sort(patterns.begin(), patterns.end(),
                     [](const auto &a, const auto &b) { return a.barIndex() < b.barIndex(); });
    const SongBarBeatPattern *pattern = pass ? latestPattern(patterns, bar, pass) : nullptr;
    if (!pattern) pattern = latestPattern(patterns, bar, std::nullopt);
    if (pattern) return pattern->accents();
    return std::vector<AccentLevel>(static_cast<std::size_t>(std::max<std::int64_t>(song.beatsPerBar(), 0)),
                                    AccentLevel::normal);
}

std::vector<ExpandedBar> expandBars(const Song &song) {
    std::vector<SongLoop> loops = song.loops();
    std::stable_sort(loops.begin(), loops.end(),
                     [](const auto &a, const auto &b) { return a.startBar() < b.startBar(); });
    std::vector<ExpandedBar> bars;
    std::int64_t bar = 1;
    while (bar <= song.endBar()) {
        const SongLoop *loop = loopStartingAt(loops, bar);
        if (!loop) {
            bars.push_back({bar, accentsForBar(song, bar, std::nullopt)});
            ++bar;
            continue;
        }
        const bool numbered = loop->repeatCount() >= 2;
        for (std::int64_t pass = 1; pass <= loop->repeatCount(); ++pass) {
            for (std::int64_t loopBar = loop->startBar(); loopBar <= loop->endBar(); ++loopBar) {
                ExpandedBar written{loopBar, accentsForBar(song, loopBar, pass)};
                if (numbered) {
                    written.pass = pass;
                    written.passCount = loop->repeatCount();
                }
                bars.push_back(std::move(written));
            }
        }
        // A loop ending before it starts would otherwise never let the walk move on.
        bar = std::max(loop->endBar(), loop->startBar()) + 1;
    }
    return bars;
}

std::string expandedBarLabel(const ExpandedBar &bar) {
    std::string label = "Bar ";
    label += std::to_string(bar.barNumber);
    if (bar.pass && bar.passCount) {
        label += " (\u00d7";
        label += std::to_string(*bar.pass);
        label += ")";
    }
    return label;
}

}  // namespace zentrik
