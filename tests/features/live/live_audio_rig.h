#pragma once

// The live controller on the real audio path: transport, click engine and
// precision scheduler, the audio engine over the mixer, and a paced null
// output that records, on a device that keeps time as it is told (a clock
// running off the steady clock, lost cycles). The click engine's run clock is
// the mixer's, as in the application. The rig notes every pulse the
// controller shows, so that the recording can be compared with the grid of
// exactly those pulses in the frames the device played.

#include "core/playback/mixer_audio_engine.h"
#include "features/live/live_fakes.h"
#include "features/live/live_screen_controller.h"
#include "mixer/mixer.h"
#include "support/in_memory_song_repository.h"
#include "support/recorded_clicks.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// One pulse as the live screen showed it.
struct ShownPulse {
    std::int64_t bpm;
    std::int64_t beatUnit;
    std::int64_t pulsesPerBeat;
    std::int64_t beat;
    std::int64_t pulse;
    AccentLevel accent;
};

// What the recording holds, against the grid of the shown pulses in the
// frames the device played, from the first click.
struct LiveTimingResult {
    std::size_t expected = 0;  // clicks the pulses should have sounded
    // Found within half a pulse of their grid frame.
    std::size_t found = 0;
    std::size_t doubled = 0;
    // |found frame - grid frame| of the clicks found, in frames.
    Figures errorFrames;
    // The backing track's first sample against the first song downbeat's
    // grid frame, in frames (from its first mark).
    std::optional<double> trackOffset;
    // Sounds that reached the mixer after their frame, during the playback.
    std::uint64_t lateStarts = 0;
    // Sounds that began after a Stop (or the end of a setlist) had reached
    // the mixer, when there was one.
    std::optional<std::size_t> soundsAfterStop;
};

// How busy the UI thread is while the controller plays.
enum class UiLoad {
    idle,
    busy,     // 5 ms tasks back to back
    blocked,  // 80 ms at a stretch, once a second
};

class LiveAudioRig {
public:
    // `recordingSeconds`: how much the recording keeps; `device`: how the
    // paced output keeps time.
    explicit LiveAudioRig(int recordingSeconds, zt::mixer::NullOutputTiming device = {});
    ~LiveAudioRig();

    LiveScreenController &controller() { return *_controller; }
    // How often a streamed voice (a backing track) found its reader behind.
    std::uint64_t readerLateCount() const { return _mixer.readerLateCount(); }
    // Stores the song with the beat map the real builder makes.
    void addSong(const Song &song);

    // Starts the audio engine, as the program does at its start.
    void startEngine();
    // Shows the context (the live screen preloads its audio) and runs the
    // event loop for `settle`; the controller then plays on Play.
    void show(LiveViewContext context, std::chrono::milliseconds settle);

    // Plays the context from Play until the controller is idle again (at most
    // `limit`), or, with `stopAfter`, until then, with the UI thread as busy
    // as `load` says meanwhile. Then closes the output.
    void play(LiveViewContext context, std::chrono::milliseconds limit,
              std::optional<std::chrono::milliseconds> stopAfter = std::nullopt, UiLoad load = UiLoad::idle);

    const std::vector<ShownPulse> &pulses() const { return _pulses; }
    const std::vector<std::string> &messages() const { return _messages; }
    // `songStartPulse`: index of the pulse on which the backing track starts.
    LiveTimingResult analyse(std::optional<std::size_t> songStartPulse = std::nullopt) const;

    FakeMetronomeSettings metronome;
    FakeMixerFactors mixer;

private:
    void noteStop();

    zt::async::SteadyClock _steady;
    zt::mixer::Mixer _mixer{_steady};
    zt::mixer::Recording _recording;
    PacedRecordingOutputs _outputs;
    MixerAudioEngine _engine;
    InMemorySongRepository _songs;
    UnchangedPathRepair _pathRepair;
    PlatformForegroundPlaybackService _foreground;
    LiveViewContextNotifier _context;
    zt::async::QtTimerFactory _timers;
    std::unique_ptr<AudioEngineLiveMetronomeTransport> _transport;
    std::unique_ptr<LivePlaybackPlanLoader> _planLoader;
    std::unique_ptr<LiveScreenController> _controller;
    std::vector<ShownPulse> _pulses;
    std::vector<std::string> _messages;
    std::uint64_t _lateStarts = 0;
    // The first frame that a block rendered after a Stop can hold.
    std::optional<std::int64_t> _stopFrame;
};

}  // namespace zentrik::testing
