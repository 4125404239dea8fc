/*
 * Plays songs and setlists through the live controller into a recording and measures how closely
 * the clicks follow the pulses shown. While playing, a handler on the controller's state changes
 * collects pulses and messages, and the paced output fills the recording. Songs have to be added
 * before they are played, and the analysis belongs after play(), which closes the output and so
 * completes the recording. The analysis rebuilds the time grid from the collected pulses, anchors
 * it at the first click heard and searches for each expected click near its place.
 */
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

// How far from its grid frame a mark of the backing track is looked for.
constexpr std::int64_t trackSearchFrames = recordingRate / 4;

// The subdivision test comes first, so the later pulses of a muted beat still count as sounding; a
// mute silences only the beat's first pulse. No value means that no click is expected.
std::optional<ClickSoundVariant> variantOf(const ShownPulse &pulse) {
    if (pulse.pulse > 1) return ClickSoundVariant::subdivision;
    if (pulse.accent == AccentLevel::mute) return std::nullopt;
    return clickSoundVariantFor(pulse.accent);
}

// Takes its own copy because it sorts. For an even count it returns the upper of the two middle
// values, and 0 for none.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Keeps the UI thread as busy as the load says while it lives.
class UiThreadLoad {
public:
    // The timer fires from the event loop, so the load acts only while that loop runs. An interval
    // of 0 fires again on every pass, giving 5 ms tasks back to back; the other setting blocks for
    // 80 ms once a second.
    explicit UiThreadLoad(UiLoad load) {
        if (load == UiLoad::idle) return;
        const auto stretch = load == UiLoad::busy ? 5ms : 80ms;
        _timer.setInterval(load == UiLoad::busy ? 0ms : 1000ms);
        QObject::connect(&_timer, &QTimer::timeout, [stretch] {
            const auto until = std::chrono::steady_clock::now() + stretch;
            // Spins on purpose: no events are handled during the stretch, as with real work on
            // this thread.
            while (std::chrono::steady_clock::now() < until) {
            }
        });
        _timer.start();
    }

private:
    QTimer _timer;
};

}  // namespace

// The engine is built with references to `_mixer` and `_outputs`, so both must be declared before
// it. The seconds are widened before the multiplication so that the frame count is not computed in
// int.
LiveAudioRig::LiveAudioRig(int recordingSeconds, zt::mixer::NullOutputTiming device)
    : _recording(static_cast<std::int64_t>(recordingSeconds) * recordingRate),
      _engine(std::make_shared<SystemMixerClient>(_mixer, _outputs),
              std::make_shared<SystemAudioPlaybackSession>(), std::make_unique<SilentTextToSpeech>()) {
    // Has to happen before startEngine(), since the output needs its recording and device timing
    // once it is opened.
    _outputs.recording = &_recording;
    _outputs.device = device;
    // This is the fake volume settings, not the real mixer `_mixer`.
    mixer.song = 1.0;
    _transport = std::make_unique<AudioEngineLiveMetronomeTransport>(_engine);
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
        // Repeats are dropped, so the list holds the changes of message; an absent message is kept
        // as an empty string.
        if (_messages.empty() || _messages.back() != message) _messages.push_back(message);
        // The end of a setlist counts as a stop, but only while none has been noted, so a later
        // state change with the same message does not move the frame.
        if (message == "Setlist complete" && !_stopFrame) noteStop();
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

// The controller goes first because it works on the engine. The disposal is then awaited with the
// event loop running, so it has finished before the members it uses are destroyed.
LiveAudioRig::~LiveAudioRig() {
    _controller.reset();
    awaitOnEventLoop(_engine.dispose());
}

// The beat map is made from the stored song by its id, so the song has to be put first.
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
                        std::optional<std::chrono::milliseconds> stopAfter, UiLoad load) {
    show(std::move(context), 300ms);  // preloading done, the output runs steadily
    // The mixer counts from its creation; the difference taken at the end leaves only the late
    // starts of this playback.
    const auto lateBefore = _mixer.lateStartCount();
    {
        // The inner block ends the load before the closing wait, so the last clicks play out on an
        // idle thread.
        const UiThreadLoad uiLoad(load);
        _controller->togglePlayback();
        const auto end = std::chrono::steady_clock::now() + stopAfter.value_or(limit);
        // Gives the controller time to leave its idle state; otherwise canLeave() could still hold
        // and end the loop at once. The wait counts towards `end`, which is fixed before it.
        runEventLoopFor(200ms);
        while (std::chrono::steady_clock::now() < end && (stopAfter || !_controller->state().canLeave()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // With `stopAfter` the loop ignores canLeave() and runs for the full time, then the same
        // toggle acts as Stop. The frame is noted after the toggle, so sounds that began before it
        // are not counted as late.
        if (stopAfter) {
            _controller->togglePlayback();
            noteStop();
        }
    }
    runEventLoopFor(300ms);  // the last click plays out
    _lateStarts = _mixer.lateStartCount() - lateBefore;
    awaitOnEventLoop(_engine.dispose());  // the recording is complete
}

void LiveAudioRig::noteStop() {
    // The block being rendered may still hold what the Stop ends; the next one may not.
    _stopFrame = _mixer.renderedFrames() + _mixer.format().blockFrames;
}

LiveTimingResult LiveAudioRig::analyse(std::optional<std::size_t> songStartPulse) const {
    LiveTimingResult result;
    result.lateStarts = _lateStarts;
    const auto left = leftChannel(_recording);
    if (_stopFrame) {
        // A sound that begins after 10 ms of silence; the tail of one begun before may go on.
        const auto starts = soundStarts(left, recordingRate / 100);
        result.soundsAfterStop = static_cast<std::size_t>(
            std::ranges::count_if(starts, [this](std::int64_t start) { return start >= *_stopFrame; }));
    }
    const auto templates = clickTemplates(metronome.state.clickSoundSet());

    // Each shown pulse's grid frame from the first, and how far from it the
    // pulse's click is looked for: half the pulse.
    std::vector<std::int64_t> grid;
    // Half a pulse to either side lets neighbouring search ranges meet without overlapping, so a
    // click is not credited to the pulse next to it.
    std::vector<std::int64_t> reach;
    std::chrono::microseconds since{0};
    // The sum of the durations is converted to frames, not each duration, so rounding does not
    // build up over a long song. Pulses of 500 ms lie at 0, 500 and 1000 ms, each with a reach of
    // 250 ms. A pulse's tempo sets the place of the next one, not its own.
    for (const auto &pulse : _pulses) {
        const auto interval = pulseDuration(pulse.bpm, pulse.beatUnit, pulse.pulsesPerBeat);
        grid.push_back(gridFrames(since));
        reach.push_back(gridFrames(interval) / 2);
        since += interval;
    }
    // Quiet noise below the threshold does not count as the start.
    const auto firstSound =
        std::ranges::find_if(left, [](float sample) { return std::fabs(sample) > 1e-3f; });
    // Counted before the early return, so a silent recording still reports how many clicks were
    // missing.
    for (const auto &pulse : _pulses)
        if (variantOf(pulse)) ++result.expected;
    if (_pulses.empty() || firstSound == left.end()) return result;
    const auto firstVariant = variantOf(_pulses.front()).value_or(ClickSoundVariant::normal);
    // The threshold gives only a rough start, so the click's template is matched around it for the
    // exact frame. All grid frames are relative to this one: a constant delay before the first
    // click does not show as an error, while drift and jitter do.
    const auto first = matchAt(left, templates.at(firstVariant), firstSound - left.begin(), reach.front());

    std::vector<double> errors;
    std::map<ClickSoundVariant, std::vector<double>> gains;
    // Kept until all gains are known, because a click can be judged only against the median of its
    // kind. With gains 1, 1, 1 and 2 the median is 1, and only the last exceeds 1.6.
    std::vector<std::pair<ClickSoundVariant, double>> matchedGains;
    for (std::size_t n = 0; n < _pulses.size(); ++n) {
        const auto variant = variantOf(_pulses[n]);
        if (!variant) continue;
        const auto expected = first + grid[n];
        const auto found = matchAt(left, templates.at(*variant), expected, reach[n]);
        if (std::getenv("LIVE_TIMING_DEBUG"))
            std::fprintf(stderr, "pulse %zu beat %lld.%lld bpm %lld: expected %lld found %lld\n", n,
                         static_cast<long long>(_pulses[n].beat), static_cast<long long>(_pulses[n].pulse),
                         static_cast<long long>(_pulses[n].bpm), static_cast<long long>(expected),
                         static_cast<long long>(found));
        // A negative frame means no match; the pulse stays in `expected` but adds no error or
        // gain.
        if (found < 0) continue;
        ++result.found;
        // Signed: positive when the click came later than the grid.
        errors.push_back(static_cast<double>(found - expected));
        const double gain = gainAt(left, templates.at(*variant), found);
        gains[*variant].push_back(gain);
        matchedGains.emplace_back(*variant, gain);
    }
    // A click played twice on one place sounds about twice as loud as its kind.
    for (const auto &[variant, gain] : matchedGains)
        if (gain > 1.6 * median(gains[variant])) ++result.doubled;
    result.errorFrames = figuresOf(errors);

    // An index beyond the collected pulses, as when playback ended early, leaves the track offset
    // empty instead of reading past the grid.
    if (songStartPulse && *songStartPulse < grid.size()) {
        const auto marks =
            markOffsets(left, static_cast<double>(first + grid[*songStartPulse]), trackSearchFrames);
        if (!marks.empty()) result.trackOffset = marks.front();
    }
    return result;
}

}  // namespace zentrik::testing
