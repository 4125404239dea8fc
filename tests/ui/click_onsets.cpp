#include "ui/click_onsets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentrik::testing {
namespace {

constexpr float silence = 1e-3f;

// A least-squares line y = a + b x through the points added; b is 1 and a is
// 0 until two points tell otherwise.
class LineFit {
public:
    void add(double x, double y) {
        ++_n;
        _sx += x;
        _sy += y;
        _sxx += x * x;
        _sxy += x * y;
    }
    double slope() const {
        const double spread = _n * _sxx - _sx * _sx;
        return _n < 2 || spread <= 0 ? 1.0 : (_n * _sxy - _sx * _sy) / spread;
    }
    double at(double x) const {
        if (_n == 0) return x;
        const double b = slope();
        return (_sy - b * _sx) / _n + b * x;
    }

private:
    double _n = 0, _sx = 0, _sy = 0, _sxx = 0, _sxy = 0;
};

}  // namespace

double appendPlainBars(std::vector<ExpectedClick> &grid, double from, int bars, double bpm) {
    for (int beat = 0; beat < bars * 4; ++beat)
        grid.push_back({from + beat * 60.0 / bpm,
                        beat % 4 == 0 ? ClickSoundVariant::accentHigh : ClickSoundVariant::normal});
    return from + bars * 4 * 60.0 / bpm;
}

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

    // The grid's place of each click, from the first, on the recording's
    // frames: the device and the program may keep time at slightly different
    // rates, so each click is looked for where the line fitted through the
    // clicks found so far puts it.
    LineFit fit;
    std::vector<std::pair<double, double>> matched;  // (grid place, found frame)
    for (const ExpectedClick &click : grid) {
        const double place = click.seconds * recordingRate;
        const double expected = static_cast<double>(check.firstFrame) + fit.at(place);
        const auto found = matchAt(left, templates.at(click.variant), std::llround(expected), searchFrames);
        if (std::getenv("ZENTRIK_ONSETS_DEBUG"))
            std::fprintf(stderr, "click at %.3f s: expected %.0f found %lld\n", click.seconds, expected,
                         static_cast<long long>(found));
        check.found.push_back(found);
        if (found < 0) continue;
        const double frame = static_cast<double>(found - check.firstFrame);
        fit.add(place, frame);
        matched.emplace_back(place, frame);
    }
    check.missing = grid.size() - matched.size();
    check.rateOffsetPpm = (fit.slope() - 1.0) * 1e6;
    std::vector<double> errors;
    for (const auto &[place, frame] : matched)
        errors.push_back((frame - fit.at(place)) * 1e6 / recordingRate);
    check.errorMicroseconds = figuresOf(errors);
    return check;
}

void printOnsets(const char *name, const OnsetCheck &check) {
    std::printf(
        "%s: %zu clicks, %zu missing, onset error p50 / p99 / max: %.0f / %.0f / %.0f us, device rate %+.0f "
        "ppm\n",
        name, check.expected, check.missing, check.errorMicroseconds.p50, check.errorMicroseconds.p99,
        check.errorMicroseconds.max, check.rateOffsetPpm);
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
