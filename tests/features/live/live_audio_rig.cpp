#include "features/live/live_audio_rig.h"

#include "core/playback/system_audio_playback_session.h"
#include "core/playback/system_mixer_client.h"
#include "core/timing/beat_duration.h"
#include "support/backing_track_marks.h"
#include "support/run_task.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t searchFrames = recordingRate * 3 / 1000;

std::optional<ClickSoundVariant> variantOf(const ShownPulse &pulse) {
    if (pulse.pulse > 1) return ClickSoundVariant::subdivision;
    if (pulse.accent == AccentLevel::mute) return std::nullopt;
    return clickSoundVariantFor(pulse.accent);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

}  // namespace

LiveAudioRig::LiveAudioRig(int recordingSeconds, double skewPpm)
    : _recording(static_cast<std::int64_t>(recordingSeconds) * recordingRate),
      _engine(std::make_shared<SystemMixerClient>(_mixer, _outputs),
              std::make_shared<SystemAudioPlaybackSession>(), std::make_unique<SilentTextToSpeech>()) {
    _outputs.recording = &_recording;
    _outputs.skewPpm = skewPpm;
    mixer.song = 1.0;
    _transport = std::make_unique<AudioEngineLiveMetronomeTransport>(_engine, _mixer.sampleClock());
    _planLoader = std::make_unique<LivePlaybackPlanLoader>(_songs);
    _controller = std::make_unique<LiveScreenController>(LiveScreenController::Services{
        .context = _context,
        .transport = *_transport,
        .engine = _engine,
        .planLoader = *_planLoader,
        .songs = _songs,
        .pathRepair = _pathRepair,
        .foreground = _foreground,
        .metronome = metronome,
        .mixer = mixer,
        .clock = _steady,
        .timers = _timers,
    });
    QObject::connect(_controller.get(), &LiveScreenController::stateChanged, [this] {
        const auto &state = _controller->state();
        const auto message = state.transitionMessage().value_or("");
        if (_messages.empty() || _messages.back() != message) _messages.push_back(message);
        if (!state.isPlaying() || state.beatIndex() < 1) return;
        const ShownPulse pulse{state.bpm(),       state.beatUnit(),   state.pulseCount(),
                               state.beatIndex(), state.pulseIndex(), state.accentLevel()};
        // Several changes show one pulse; the last holds the tempo that follows it.
        if (!_pulses.empty() && _pulses.back().beat == pulse.beat && _pulses.back().pulse == pulse.pulse)
            _pulses.back() = pulse;
        else
            _pulses.push_back(pulse);
    });
}

LiveAudioRig::~LiveAudioRig() {
    _controller.reset();
    awaitOnEventLoop(_engine.dispose());
}

void LiveAudioRig::addSong(const Song &song) {
    _songs.put(song);
    runTask(_songs.regenerateBeatmap(song.id()));
}

void LiveAudioRig::startEngine() {
    awaitOnEventLoop(_engine.initialize());
}

void LiveAudioRig::show(LiveViewContext context, std::chrono::milliseconds settle) {
    _context.setValue(std::move(context));
    startEngine();
    runEventLoopFor(settle);
}

void LiveAudioRig::play(LiveViewContext context, std::chrono::milliseconds limit,
                        std::optional<std::chrono::milliseconds> stopAfter, bool busyUiThread) {
    show(std::move(context), 300ms);  // preloading done, the output runs steadily
    QTimer busy;
    busy.setInterval(0);
    QObject::connect(&busy, &QTimer::timeout, [] {
        const auto until = std::chrono::steady_clock::now() + 5ms;
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    if (busyUiThread) busy.start();
    _controller->togglePlayback();
    const auto end = std::chrono::steady_clock::now() + stopAfter.value_or(limit);
    runEventLoopFor(200ms);
    while (std::chrono::steady_clock::now() < end && (stopAfter || !_controller->state().canLeave()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (stopAfter) _controller->togglePlayback();
    busy.stop();
    runEventLoopFor(300ms);               // the last click plays out
    awaitOnEventLoop(_engine.dispose());  // the recording is complete
}

LiveTimingResult LiveAudioRig::analyse(std::optional<std::size_t> songStartPulse) const {
    LiveTimingResult result;
    const auto left = leftChannel(_recording);
    const auto templates = clickTemplates(metronome.state.clickSoundSet());

    // The ideal grid of the shown pulses, in frames from the first.
    std::vector<double> grid;
    double micros = 0;
    for (const auto &pulse : _pulses) {
        grid.push_back(micros * recordingRate / 1e6);
        micros += static_cast<double>(pulseDuration(pulse.bpm, pulse.beatUnit, pulse.pulsesPerBeat).count());
    }
    const auto firstSound =
        std::ranges::find_if(left, [](float sample) { return std::fabs(sample) > 1e-3f; });
    if (_pulses.empty() || firstSound == left.end()) {
        result.missing = result.expected = _pulses.size();
        return result;
    }
    const auto firstVariant = variantOf(_pulses.front()).value_or(ClickSoundVariant::normal);
    const auto first = matchAt(left, templates.at(firstVariant), firstSound - left.begin(), searchFrames);

    std::vector<double> offsets;
    std::map<ClickSoundVariant, std::vector<double>> gains;
    std::vector<std::pair<ClickSoundVariant, double>> matchedGains;
    for (std::size_t n = 0; n < _pulses.size(); ++n) {
        const auto variant = variantOf(_pulses[n]);
        if (!variant) continue;
        ++result.expected;
        const auto found = matchAt(left, templates.at(*variant), first + std::llround(grid[n]), searchFrames);
        if (std::getenv("LIVE_TIMING_DEBUG"))
            std::fprintf(stderr, "pulse %zu beat %lld.%lld bpm %lld: expected %lld found %lld\n", n,
                         static_cast<long long>(_pulses[n].beat), static_cast<long long>(_pulses[n].pulse),
                         static_cast<long long>(_pulses[n].bpm),
                         static_cast<long long>(first + std::llround(grid[n])),
                         static_cast<long long>(found));
        if (found < 0) {
            ++result.missing;
            continue;
        }
        offsets.push_back(static_cast<double>(found) - grid[n]);
        const double gain = gainAt(left, templates.at(*variant), found);
        gains[*variant].push_back(gain);
        matchedGains.emplace_back(*variant, gain);
    }
    // A click played twice on one place sounds about twice as loud as its kind.
    for (const auto &[variant, gain] : matchedGains)
        if (gain > 1.6 * median(gains[variant])) ++result.doubled;

    const double anchor = median(offsets);  // the output's constant latency is no error
    std::vector<double> errors;
    for (const double offset : offsets) errors.push_back((offset - anchor) * 1e6 / recordingRate);
    result.onsetErrorMicroseconds = figuresOf(errors);

    if (songStartPulse && *songStartPulse < grid.size()) {
        const auto offsets = markOffsets(left, anchor + grid[*songStartPulse], searchFrames);
        if (!offsets.empty()) {
            result.trackOffsetAtStart = offsets.front();
            result.trackOffsetAtEnd = offsets.back();
        }
    }
    return result;
}

}  // namespace zentrik::testing
