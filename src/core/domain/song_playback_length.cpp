#include "core/domain/song_playback_length.h"

#include <algorithm>
#include <limits>
#include <set>

namespace zentrik {
namespace {

constexpr std::int64_t saturated = std::numeric_limits<std::int64_t>::max();

// Bar counts never go below zero, so saturating upwards is enough.
std::int64_t addCount(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? saturated : sum;
}

std::int64_t multiplyCount(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? saturated : product;
}

// The distance to - from of two bars with from < to, which may exceed int64.
std::int64_t distance(std::int64_t from, std::int64_t to) {
    const std::uint64_t span = static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    return span > static_cast<std::uint64_t>(saturated) ? saturated : static_cast<std::int64_t>(span);
}

// Bars after `last` up to and including `upTo`.
std::int64_t barsAfter(std::int64_t last, std::int64_t upTo) {
    return upTo > last ? distance(last, upTo) : 0;
}

std::int64_t loopBars(const SongLoop &loop) {
    if (loop.repeatCount() < 0) return 0;
    const std::int64_t passes = addCount(loop.repeatCount(), 1);
    const std::int64_t barsPerPass =
        loop.endBar() >= loop.startBar() ? addCount(barsAfter(loop.startBar(), loop.endBar()), 1) : 0;
    std::int64_t count = multiplyCount(passes, barsPerPass);
    // Only the first ending listed for a pass is played.
    std::set<std::int64_t> playedPasses;
    for (const auto &ending : loop.alternativeEndings()) {
        const std::int64_t pass = ending.repeatPass();
        if (pass < 1 || pass > passes || !playedPasses.insert(pass).second) continue;
        count = addCount(count, std::max<std::int64_t>(ending.lengthBars(), 0));
    }
    return count;
}

}  // namespace

std::vector<SongLoop> loopsInPlaybackOrder(const Song &song) {
    std::vector<SongLoop> loops = song.loops();
    std::stable_sort(loops.begin(), loops.end(),
                     [](const SongLoop &a, const SongLoop &b) { return a.startBar() < b.startBar(); });
    return loops;
}

std::int64_t countPlaybackBars(const Song &song) {
    std::int64_t count = std::max<std::int64_t>(song.countInBars(), 0);
    // The notation bar played last before the next one; a loop sets it to its
    // end bar, backwards too when loops overlap.
    std::int64_t lastBar = 0;
    for (const auto &loop : loopsInPlaybackOrder(song)) {
        // The bars between the last one played and the loop's first.
        if (loop.startBar() > lastBar) count = addCount(count, distance(lastBar, loop.startBar()) - 1);
        count = addCount(count, loopBars(loop));
        lastBar = loop.endBar();
    }
    return addCount(count, barsAfter(lastBar, song.endBar()));
}

}  // namespace zentrik
