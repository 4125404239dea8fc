#include "ui/click_onsets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentrik::testing {
namespace {

constexpr float silence = 1e-3f;

}  // namespace

OnsetCheck compareWithGrid(const std::vector<float> &left, ClickSoundSet soundSet,
                           const std::vector<ExpectedClick> &grid, std::chrono::milliseconds window) {
    const std::int64_t searchFrames = recordingRate * window.count() / 1000;
    OnsetCheck check;
    check.expected = check.missing = grid.size();
    const auto firstSound =
        std::ranges::find_if(left, [](float sample) { return std::fabs(sample) > silence; });
    if (grid.empty() || firstSound == left.end()) return check;
    const auto templates = clickTemplates(soundSet);
    check.firstFrame =
        matchAt(left, templates.at(grid.front().variant), firstSound - left.begin(), searchFrames);
    if (check.firstFrame < 0) return check;

    std::vector<double> offsets;
    for (const ExpectedClick &click : grid) {
        const double expected = static_cast<double>(check.firstFrame) + click.seconds * recordingRate;
        const auto found = matchAt(left, templates.at(click.variant), std::llround(expected), searchFrames);
        if (std::getenv("ZENTRIK_ONSETS_DEBUG"))
            std::fprintf(stderr, "click at %.3f s: expected %.0f found %lld\n", click.seconds, expected,
                         static_cast<long long>(found));
        if (found >= 0) offsets.push_back(static_cast<double>(found) - expected);
    }
    check.missing = grid.size() - offsets.size();
    std::vector<double> sorted = offsets;
    std::ranges::sort(sorted);
    const double anchor = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    std::vector<double> errors;
    for (const double offset : offsets) errors.push_back((offset - anchor) * 1e6 / recordingRate);
    check.errorMicroseconds = figuresOf(errors);
    return check;
}

std::vector<std::int64_t> soundStarts(const std::vector<float> &left, std::int64_t quietFrames) {
    std::vector<std::int64_t> starts;
    std::int64_t lastSound = -quietFrames - 1;
    for (std::int64_t frame = 0; frame < static_cast<std::int64_t>(left.size()); ++frame) {
        if (std::fabs(left[static_cast<std::size_t>(frame)]) <= silence) continue;
        if (frame - lastSound > quietFrames) starts.push_back(frame);
        lastSound = frame;
    }
    return starts;
}

}  // namespace zentrik::testing
