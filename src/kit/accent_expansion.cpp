/*
 * Turns a song into the rows of its overview without storing a row for each bar. The layout's
 * constructor walks the bars once and records runs, either plain bars or all passes of one loop,
 * each with the row it starts at. A lookup then finds the run by binary search and works out bar
 * and pass by division. Accents are resolved per lookup from patterns sorted by bar, by the same
 * rules that accentsForBar uses for a single bar.
 */
#include "kit/accent_expansion.h"

#include <algorithm>
#include <limits>

namespace zentrik {

namespace {

// Sums and products stop here instead of overflowing; as a row limit it means no limit.
constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

// Zero or negative factors give 0, which is how a loop with no passes or a reversed range ends up
// with no rows.
std::int64_t saturatingProduct(std::int64_t a, std::int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    return a > unbounded / b ? unbounded : a * b;
}

// Expects b to be zero or more; the subtraction could itself overflow otherwise.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    return a > unbounded - b ? unbounded : a + b;
}

// Equal keys keep the song's order. Of two loops starting at one bar the first is therefore used,
// but of two matching patterns at one bar the last, because patterns are searched from the back.
template <typename Record, typename Key>
std::vector<Record> sortedBy(std::vector<Record> records, Key key) {
    std::stable_sort(records.begin(), records.end(),
                     [key](const Record &a, const Record &b) { return key(a) < key(b); });
    return records;
}

// The pattern at the greatest barIndex not above the bar whose pass matches.
const SongBarBeatPattern *latestPattern(const std::vector<SongBarBeatPattern> &sortedPatterns,
                                        std::int64_t bar, std::optional<std::int64_t> pass) {
    const auto found =
        std::find_if(sortedPatterns.rbegin(), sortedPatterns.rend(), [&](const SongBarBeatPattern &pattern) {
            // Without a pass this matches only patterns that name none, so one meant for a single
            // pass never leaks into others.
            return pattern.barIndex() <= bar && pattern.repeatPass() == pass;
        });
    return found == sortedPatterns.rend() ? nullptr : &*found;
}

std::vector<AccentLevel> accentsIn(const std::vector<SongBarBeatPattern> &sortedPatterns,
                                   std::int64_t beatsPerBar, std::int64_t bar,
                                   std::optional<std::int64_t> pass) {
    // A pattern for the pass wins even over a later general one: with pass 2 set at bar 3 and a
    // general pattern at bar 5, bar 6 in pass 2 takes bar 3's.
    const SongBarBeatPattern *pattern = pass ? latestPattern(sortedPatterns, bar, pass) : nullptr;
    if (!pattern) pattern = latestPattern(sortedPatterns, bar, std::nullopt);
    if (pattern) return pattern->accents();
    // A negative count would become a huge size when cast, hence the floor of 0.
    return std::vector<AccentLevel>(static_cast<std::size_t>(std::max<std::int64_t>(beatsPerBar, 0)),
                                    AccentLevel::normal);
}

std::vector<SongBarBeatPattern> patternsByBar(const Song &song) {
    return sortedBy(song.beatPatterns(), [](const SongBarBeatPattern &p) { return p.barIndex(); });
}

}  // namespace

// With endBar 10 and a loop over bars 3 to 4 played twice, the runs are rows 0-1 (bars 1-2), rows
// 2-5 (the loop) and rows 6-11 (bars 5-10).
ExpandedBarLayout::ExpandedBarLayout(const Song &song)
    : _beatsPerBar(song.beatsPerBar()), _patternsByBar(patternsByBar(song)) {
    const std::vector<SongLoop> loops =
        sortedBy(song.loops(), [](const SongLoop &loop) { return loop.startBar(); });
    std::int64_t bar = 1;
    while (bar <= song.endBar()) {
        // Only a loop starting exactly at this bar counts, so one that starts inside a loop
        // already written out is passed over.
        const auto loop = std::find_if(loops.begin(), loops.end(),
                                       [bar](const SongLoop &each) { return each.startBar() == bar; });
        if (loop == loops.end()) {
            // Plain bars up to the next loop's start or the end.
            const auto next = std::find_if(loops.begin(), loops.end(),
                                           [bar](const SongLoop &each) { return each.startBar() > bar; });
            const std::int64_t end =
                next == loops.end() ? song.endBar() : std::min(next->startBar() - 1, song.endBar());
            const std::int64_t rows = end - bar + 1;
            // Taking firstRow before the total grows keeps the runs in ascending row order, which
            // the binary search in at() relies on.
            _runs.push_back({.firstRow = _rows, .rows = rows, .firstBar = bar});
            _rows = saturatingSum(_rows, rows);
            bar = end + 1;
            continue;
        }
        const std::int64_t length = loop->endBar() - loop->startBar() + 1;
        const std::int64_t rows = saturatingProduct(length, loop->repeatCount());
        // Empty loops add no run, so a loopLength of 0 marks plain bars alone.
        if (rows > 0) {
            _runs.push_back({.firstRow = _rows,
                             .rows = rows,
                             .firstBar = loop->startBar(),
                             .loopLength = length,
                             .passCount = loop->repeatCount()});
            _rows = saturatingSum(_rows, rows);
        }
        // A loop ending before it starts would otherwise never let the walk move on.
        bar = std::max(loop->endBar(), loop->startBar()) + 1;
    }
}

std::int64_t ExpandedBarLayout::rowCount(std::int64_t maximumRows) const {
    return std::min(_rows, maximumRows);
}

ExpandedBar ExpandedBarLayout::at(std::int64_t row) const {
    // The first run starting after the row is one too far, so the run before it holds the row. A
    // row below 0 or an empty layout would leave nothing to step back to.
    const auto run = std::prev(std::upper_bound(
        _runs.begin(), _runs.end(), row, [](std::int64_t r, const Run &each) { return r < each.firstRow; }));
    const std::int64_t offset = row - run->firstRow;
    if (run->loopLength == 0) {
        const std::int64_t bar = run->firstBar + offset;
        return {bar, accentsFor(bar, std::nullopt)};
    }
    // In the example above, row 5 has offset 3 in a loop of length 2: pass 3 / 2 + 1 = 2, bar 3 +
    // 3 % 2 = 4.
    const std::int64_t pass = offset / run->loopLength + 1;
    const std::int64_t bar = run->firstBar + offset % run->loopLength;
    ExpandedBar written{bar, accentsFor(bar, pass)};
    // A loop played once still looks up accents as pass 1, but its row carries no pass.
    if (run->passCount >= 2) {
        written.pass = pass;
        written.passCount = run->passCount;
    }
    return written;
}

std::vector<AccentLevel> ExpandedBarLayout::accentsFor(std::int64_t bar,
                                                       std::optional<std::int64_t> pass) const {
    return accentsIn(_patternsByBar, _beatsPerBar, bar, pass);
}

std::vector<ExpandedBar> expandBars(const Song &song) {
    const ExpandedBarLayout layout(song);
    std::vector<ExpandedBar> bars;
    for (std::int64_t row = 0; row < layout.rowCount(unbounded); ++row) bars.push_back(layout.at(row));
    return bars;
}

// Sorts the patterns on each call; for many bars, a layout sorts them once.
std::vector<AccentLevel> accentsForBar(const Song &song, std::int64_t bar, std::optional<std::int64_t> pass) {
    return accentsIn(patternsByBar(song), song.beatsPerBar(), bar, pass);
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
