// How far each click that the live metronome plays lands from its grid, in
// frames of the output (p50, p99, max of the absolute error): the real click
// engine and precision scheduler placing clicks through the audio engine over
// the mixer, whose null output is paced by the steady clock like a sound card
// and records what it renders. Each click's start is found in the recording
// by matching the start of its sample, against the grid from the first click.
// Beside it: how far ahead of its frame each pulse reached the mixer (the
// lookahead left when the timing thread handed it over, in milliseconds), and
// how many started late.
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target click_timing. Argument: seconds per run (default 20). With
// CLICK_TIMING_DEBUG set, every click more than 1 frame off is listed on stderr.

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

// The engine's frames as the click engine's run clock.
class EngineRunClock final : public MetronomeRunClock {
public:
    explicit EngineRunClock(const IAudioEngine &engine) : _engine(engine) {}
    std::int64_t consumedFrames() const override { return _engine.outputFrames(); }
    std::int64_t sampleRate() const override { return kRate; }

private:
    const IAudioEngine &_engine;
};

// The live transport's mapping of pulses onto the engine's scheduled clicks;
// notes what played and how far ahead of its frame each pulse came. Written
// on the timing thread, read once the click engine has stopped.
class EngineClickOutput final : public MetronomeClickOutput {
public:
    EngineClickOutput(IAudioEngine &engine) : _engine(engine), _clicks(engine.scheduledClicks()) {}

    void playHighBeat(std::int64_t frame) override { play(ClickSoundVariant::accentHigh, frame); }
    void playNormalBeat(std::int64_t frame) override { play(ClickSoundVariant::normal, frame); }
    void playLowBeat(std::int64_t frame) override { play(ClickSoundVariant::accentLow, frame); }
    void playSubdivisionPulse(std::int64_t frame) override { play(ClickSoundVariant::subdivision, frame); }
    void cancelPendingPulses() override { _clicks->cancelPending(); }

    std::vector<ClickSoundVariant> variants;
    std::vector<std::int64_t> frames;
    std::vector<double> aheadMilliseconds;

private:
    void play(ClickSoundVariant variant, std::int64_t frame) {
        variants.push_back(variant);
        frames.push_back(frame);
        aheadMilliseconds.push_back(static_cast<double>(frame - _engine.outputFrames()) * 1e3 / kRate);
        if (variant == ClickSoundVariant::subdivision) {
            _clicks->playSubdivisionClick(frame);
        } else {
            _clicks->playClick(variant == ClickSoundVariant::accentHigh ? AccentLevel::high
                               : variant == ClickSoundVariant::normal   ? AccentLevel::normal
                                                                        : AccentLevel::low,
                               frame);
        }
    }

    IAudioEngine &_engine;
    std::shared_ptr<ScheduledClicks> _clicks;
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
    double medianAhead;
    double leastAhead;
    std::uint64_t late;
};

Result run(zt::mixer::Mixer &mixer, MixerAudioEngine &engine, PacedRecordingOutputs &outputs,
           const Scenario &scenario, int seconds,
           const std::map<ClickSoundVariant, std::vector<float>> &templates) {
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

    EngineClickOutput output(engine);
    EngineRunClock runClock(engine);
    const auto lateBefore = mixer.lateStartCount();
    const MetronomeClickEngineConfig config{
        scenario.bpm,
        4,
        4,
        scenario.subdivision,
        {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal}};
    runEventLoopFor(200ms);      // the output runs steadily before the first click
    std::int64_t stoppedAt = 0;  // pulses placed past it were cancelled by the stop
    {
        MetronomeClickEngine clicks(output, runClock);
        clicks.start(config);
        runEventLoopFor(std::chrono::seconds(seconds));
        stoppedAt = engine.outputFrames();
        clicks.stop();
    }
    busy.stop();
    runEventLoopFor(100ms);              // the last click plays out
    awaitOnEventLoop(engine.dispose());  // closes the output: the recording is complete

    const std::vector<float> left = leftChannel(recording);

    std::vector<double> errors;  // found frame minus the pulse's frame, both from the first
    // The first click: where the recording first stops being silent.
    const auto firstSound =
        std::ranges::find_if(left, [](float sample) { return std::fabs(sample) > 1e-3f; });
    const std::int64_t first = firstSound == left.end() ? -1
                                                        : matchAt(left, templates.at(output.variants.front()),
                                                                  firstSound - left.begin(), kSearchFrames);
    std::size_t sounded = 0;
    for (std::size_t n = 0; n < output.variants.size() && first >= 0 && output.frames[n] < stoppedAt; ++n) {
        ++sounded;
        const auto expected = first + output.frames[n] - output.frames.front();
        const auto found = matchAt(left, templates.at(output.variants[n]), expected, kSearchFrames);
        if (found < 0 && std::getenv("CLICK_TIMING_DEBUG"))
            std::fprintf(stderr, "  pulse %zu at frame %lld: not found (stopped at %lld, recorded %zu)\n", n,
                         static_cast<long long>(expected), static_cast<long long>(stoppedAt), left.size());
        if (found < 0) continue;
        errors.push_back(static_cast<double>(found - expected));
        if (std::getenv("CLICK_TIMING_DEBUG") && std::fabs(errors.back()) > 1)
            std::fprintf(stderr, "  pulse %zu: error %.0f frames, placed %.1f ms ahead\n", n, errors.back(),
                         output.aheadMilliseconds[n]);
    }
    const double least = output.aheadMilliseconds.empty() ? 0.0 : std::ranges::min(output.aheadMilliseconds);
    return {sounded,
            errors.size(),
            figuresOf(errors),
            figuresOf(output.aheadMilliseconds).p50,
            least,
            mixer.lateStartCount() - lateBefore};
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
    std::printf(
        "click_timing: %d s per run; onset error in frames (|error|: p50 / p99 / max), how far ahead\n"
        "of its frame a pulse reached the mixer in milliseconds (median / least)\n",
        seconds);
    std::printf("%-42s %7s  %-20s  %-16s %s\n", "scenario", "clicks", "onset error", "placed ahead", "late");
    for (const auto &scenario : scenarios) {
        const auto result = run(mixer, engine, outputs, scenario, seconds, templates);
        std::printf("%-42s %3zu/%-3zu  %4.0f / %4.0f / %4.0f    %5.1f / %5.1f    %llu\n", scenario.name,
                    result.found, result.clicks, result.onset.p50, result.onset.p99, result.onset.max,
                    result.medianAhead, result.leastAhead, static_cast<unsigned long long>(result.late));
        std::fflush(stdout);
    }
    return 0;
}
