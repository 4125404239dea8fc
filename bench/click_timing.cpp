// How far each click that the live metronome plays lands from its ideal grid,
// in microseconds (p50, p99, max of the absolute error): the real click engine
// and precision scheduler driving the audio engine over the mixer, whose null
// output is paced by the steady clock like a sound card and records what it
// renders. Each click's start is found in the recording by matching the start
// of its sample; the grid is anchored on the median offset (the constant output
// latency is not an error). Beside it: how late the scheduler delivered each
// pulse to the UI thread ("wake-up"), and the same run with the clicks placed
// at their call time instead of their due time ("uncompensated").
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target click_timing. Argument: seconds per run (default 20). With
// CLICK_TIMING_DEBUG set, every click more than 1 ms off is listed on stderr.

#include "core/metronome/metronome_click_engine.h"
#include "core/playback/mixer_audio_engine.h"
#include "core/playback/system_audio_playback_session.h"
#include "core/playback/system_mixer_client.h"
#include "support/recorded_clicks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using namespace testing;

constexpr int kRate = recordingRate;
// How far from its expected place a click is looked for.
constexpr std::int64_t kSearchFrames = kRate * 25 / 1000;

// The live transport's mapping of pulses onto the engine; notes what played
// and how late each pulse reached it.
class EngineClickOutput final : public MetronomeClickOutput {
public:
    EngineClickOutput(IAudioEngine &engine, bool compensate) : _engine(engine), _compensate(compensate) {}

    void playHighBeat(microseconds lateness) override { play(ClickSoundVariant::accentHigh, lateness); }
    void playNormalBeat(microseconds lateness) override { play(ClickSoundVariant::normal, lateness); }
    void playLowBeat(microseconds lateness) override { play(ClickSoundVariant::accentLow, lateness); }
    void playSubdivisionPulse(microseconds lateness) override {
        play(ClickSoundVariant::subdivision, lateness);
    }

    std::vector<ClickSoundVariant> variants;
    std::vector<double> latenesses;

private:
    void play(ClickSoundVariant variant, microseconds lateness) {
        variants.push_back(variant);
        latenesses.push_back(static_cast<double>(lateness.count()));
        const auto placed = _compensate ? lateness : 0us;
        if (variant == ClickSoundVariant::subdivision) {
            _engine.playSubdivisionClick(placed);
        } else {
            _engine.playClick(variant == ClickSoundVariant::accentHigh ? AccentLevel::high
                              : variant == ClickSoundVariant::normal   ? AccentLevel::normal
                                                                       : AccentLevel::low,
                              placed);
        }
    }

    IAudioEngine &_engine;
    bool _compensate;
};

struct Scenario {
    const char *name;
    std::int64_t bpm;
    Subdivision subdivision;
    bool busy;
};

struct Result {
    std::size_t clicks;
    std::size_t found;
    Figures onset;
    Figures wakeUp;
};

Result run(MixerAudioEngine &engine, PacedRecordingOutputs &outputs, const Scenario &scenario, int seconds,
           bool compensate, const std::map<ClickSoundVariant, std::vector<float>> &templates) {
    zt::mixer::Recording recording(static_cast<std::int64_t>(seconds + 2) * kRate);
    outputs.recording = &recording;
    awaitOnEventLoop(engine.initialize());

    QTimer busy;
    busy.setInterval(0);
    QObject::connect(&busy, &QTimer::timeout, [] {
        const auto until = std::chrono::steady_clock::now() + 5ms;
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    if (scenario.busy) busy.start();

    EngineClickOutput output(engine, compensate);
    const MetronomeClickEngineConfig config{
        scenario.bpm,
        4,
        4,
        scenario.subdivision,
        {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal}};
    runEventLoopFor(200ms);  // the output runs steadily before the first click
    {
        MetronomeClickEngine clicks(output);
        clicks.start(config);
        runEventLoopFor(std::chrono::seconds(seconds));
        clicks.stop();
    }
    busy.stop();
    runEventLoopFor(100ms);              // the last click plays out
    awaitOnEventLoop(engine.dispose());  // closes the output: the recording is complete

    const std::vector<float> left = leftChannel(recording);

    const double intervalFrames = static_cast<double>(pulseInterval(config).count()) * kRate / 1e6;
    std::vector<double> offsets;  // found frame minus the pulse's place on a grid from frame 0
    // The first click: where the recording first stops being silent.
    const auto firstSound =
        std::ranges::find_if(left, [](float sample) { return std::fabs(sample) > 1e-3f; });
    const std::int64_t first = firstSound == left.end() ? -1
                                                        : matchAt(left, templates.at(output.variants.front()),
                                                                  firstSound - left.begin(), kSearchFrames);
    std::int64_t expected = first;
    for (std::size_t n = 0; n < output.variants.size() && first >= 0; ++n) {
        const double gridFrame = static_cast<double>(n) * intervalFrames;
        expected = first + std::llround(gridFrame);
        const auto found = matchAt(left, templates.at(output.variants[n]), expected, kSearchFrames);
        if (found >= 0) offsets.push_back(static_cast<double>(found) - gridFrame);
    }
    std::vector<double> sorted = offsets;
    std::ranges::sort(sorted);
    const double anchor = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    std::vector<double> errors;
    for (const double offset : offsets) errors.push_back((offset - anchor) * 1e6 / kRate);
    if (std::getenv("CLICK_TIMING_DEBUG")) {
        for (std::size_t n = 0; n < errors.size(); ++n)
            if (std::fabs(errors[n]) > 1000)
                std::fprintf(stderr, "  pulse %zu: error %.0f us, lateness %.0f us\n", n, errors[n],
                             output.latenesses[n]);
    }
    return {output.variants.size(), offsets.size(), figuresOf(errors), figuresOf(output.latenesses)};
}

}  // namespace
}  // namespace zentrik

int main(int argc, char **argv) {
    using namespace zentrik;
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;

    zt::async::SteadyClock clock;
    zt::mixer::Mixer mixer(clock);
    PacedRecordingOutputs outputs;
    MixerAudioEngine engine(std::make_shared<SystemMixerClient>(mixer, outputs),
                            std::make_shared<SystemAudioPlaybackSession>(),
                            std::make_unique<SilentTextToSpeech>());
    const auto templates = clickTemplates(ClickSoundSet::tock);

    const Scenario scenarios[] = {
        {"120 BPM quarters, idle UI", 120, Subdivision::one, false},
        {"240 BPM x4 pulses, idle UI", 240, Subdivision::four, false},
        {"240 BPM x4 pulses, UI busy (5 ms tasks)", 240, Subdivision::four, true},
    };
    std::printf("click_timing: %d s per run, errors in microseconds (|error|: p50 / p99 / max)\n", seconds);
    std::printf("%-42s %-14s %7s  %-24s  %-24s\n", "scenario", "placement", "clicks", "onset error",
                "scheduler wake-up");
    for (const bool compensate : {true, false}) {
        for (const auto &scenario : scenarios) {
            const auto result = run(engine, outputs, scenario, seconds, compensate, templates);
            std::printf("%-42s %-14s %3zu/%-3zu  %6.0f / %6.0f / %6.0f    %6.0f / %6.0f / %6.0f\n",
                        scenario.name, compensate ? "due time" : "uncompensated", result.found, result.clicks,
                        result.onset.p50, result.onset.p99, result.onset.max, result.wakeUp.p50,
                        result.wakeUp.p99, result.wakeUp.max);
            std::fflush(stdout);
        }
    }
    return 0;
}
