#include "ui/click_onsets.h"

#include "core/timing/beat_duration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace zentrik::testing {
namespace {

constexpr float silence = 1e-3f;
// Frames of a click's start that must be heard for it to be judged.
constexpr std::int64_t judgedFrames = 256;
// How far from its place a click is still looked for, so that a misplaced one
// is reported with its error rather than as missing.
constexpr std::int64_t reportFrames = recordingRate / 20;
// How many of the grid's first clicks may have fallen into a gap before the
// first one heard.
constexpr std::size_t anchorCandidates = 8;
// The most server periods the program may fall behind across one stretch
// that was not judged.
constexpr std::int64_t maxPeriodsBehind = 8;

const std::int64_t toleranceFrames = gridFrames(onsetTolerance);

// After a stretch the recorder could not judge, the frames by which the
// program's click at `at` came later in whole server periods (it was not run
// for them), when it is within the tolerance of such a place.
std::optional<std::int64_t> periodsBehind(const DeviceRecording &recording, const std::vector<float> &pattern,
                                          std::int64_t at) {
    for (std::int64_t periods = 1; periods <= maxPeriodsBehind && recording.periodFrames > 0; ++periods) {
        const auto place = at + periods * recording.periodFrames;
        if (!recording.heardAll(place - toleranceFrames, place + judgedFrames)) continue;
        const auto found = matchAt(recording.left, pattern, place, toleranceFrames);
        if (found >= 0 && std::llabs(found - place) <= toleranceFrames)
            return periods * recording.periodFrames;
    }
    return std::nullopt;
}

struct Placed {
    OnsetCheck check;
    std::size_t heard = 0;  // clicks whose place was heard
};

// Every click looked for at its place from `origin`, the device frame of the grid's start.
Placed place(const DeviceRecording &recording,
             const std::map<ClickSoundVariant, std::vector<float>> &templates,
             const std::vector<ExpectedClick> &grid, std::int64_t origin) {
    Placed placed;
    OnsetCheck &check = placed.check;
    check.expected = grid.size();
    std::vector<double> errors;
    std::int64_t lastJudged = origin;
    for (std::size_t n = 0; n < grid.size(); ++n) {
        auto at = origin + gridFrames(grid[n].at) + check.framesBehind;
        check.found.push_back(-1);
        if (!recording.heardAll(at - toleranceFrames, at + judgedFrames)) {
            ++check.unrecorded;
            continue;
        }
        ++placed.heard;
        const auto &pattern = templates.at(grid[n].variant);
        auto found = matchAt(recording.left, pattern, at, reportFrames);
        const bool inPlace = found >= 0 && std::llabs(found - at) <= toleranceFrames;
        if (!inPlace && !recording.heardAll(lastJudged, at)) {
            if (const auto behind = periodsBehind(recording, pattern, at)) {
                check.framesBehind += *behind;
                at += *behind;
                found = matchAt(recording.left, pattern, at, toleranceFrames);
            }
        }
        lastJudged = at;
        if (std::getenv("ZENTRIK_ONSETS_DEBUG"))
            std::fprintf(stderr, "click %zu at %.3f s: place %lld found %lld\n", n,
                         static_cast<double>(grid[n].at.count()) / 1e6, static_cast<long long>(at),
                         static_cast<long long>(found));
        if (found < 0 || std::llabs(found - at) > toleranceFrames) {
            check.misplaced.push_back(n);
            continue;
        }
        check.found.back() = found;
        ++check.inPlace;
        errors.push_back(static_cast<double>(found - at));
    }
    check.errorFrames = figuresOf(errors);
    return placed;
}

}  // namespace

std::chrono::microseconds appendPlainBars(std::vector<ExpectedClick> &grid, std::chrono::microseconds from,
                                          int bars, std::int64_t bpm) {
    const auto beat = pulseDuration(bpm, 4, 1);
    for (int n = 0; n < bars * 4; ++n)
        grid.push_back(
            {from + beat * n, n % 4 == 0 ? ClickSoundVariant::accentHigh : ClickSoundVariant::normal});
    return from + beat * (bars * 4);
}

OnsetCheck compareWithGrid(const DeviceRecording &recording, ClickSoundSet soundSet,
                           const std::vector<ExpectedClick> &grid, std::int64_t from) {
    const auto templates = clickTemplates(soundSet);
    const auto &left = recording.left;
    const auto firstSound =
        std::find_if(left.begin() + std::min<std::int64_t>(from, std::ssize(left)), left.end(),
                     [](float sample) { return std::fabs(sample) > silence; });
    OnsetCheck none;
    none.expected = grid.size();
    none.found.assign(grid.size(), -1);
    if (grid.empty() || firstSound == left.end()) return none;
    // The first sound heard is one of the first clicks: the one whose grid
    // puts the most clicks in their places.
    std::optional<Placed> best;
    for (std::size_t k = 0; k < std::min(anchorCandidates, grid.size()); ++k) {
        const auto first =
            matchAt(left, templates.at(grid[k].variant), firstSound - left.begin(), reportFrames);
        if (first < 0) continue;
        auto placed = place(recording, templates, grid, first - gridFrames(grid[k].at));
        if (!best || placed.check.inPlace > best->check.inPlace) best = std::move(placed);
        if (k == 0 && best->check.inPlace == best->heard) break;  // the first click was heard
    }
    return best ? best->check : none;
}

void printOnsets(const char *name, const OnsetCheck &check) {
    std::printf(
        "%s: %zu clicks, %zu in place, %zu unrecorded, %zu misplaced; error p50 / p99 / max: %.0f / %.0f / "
        "%.0f frames; %lld frames behind after xruns\n",
        name, check.expected, check.inPlace, check.unrecorded, check.misplaced.size(), check.errorFrames.p50,
        check.errorFrames.p99, check.errorFrames.max, static_cast<long long>(check.framesBehind));
}

}  // namespace zentrik::testing
