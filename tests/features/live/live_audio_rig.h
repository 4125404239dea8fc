#pragma once

// The live controller on the real audio path: transport, click engine and
// precision scheduler, the audio engine over the mixer, and a paced null
// output that records (optionally on a device clock running off the steady
// clock). The click engine's run clock is the mixer's sample clock, as in the
// application. The rig notes every pulse the controller shows, so that the
// recording can be compared with the ideal grid of exactly those pulses.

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

// What the recording holds, against the ideal grid of the shown pulses.
struct LiveTimingResult {
    std::size_t expected = 0;  // clicks the pulses should have sounded
    std::size_t missing = 0;
    std::size_t doubled = 0;
    Figures onsetErrorMicroseconds;
    // The backing track's marks against their places after the first song
    // downbeat, in samples: the first mark and the last.
    std::optional<double> trackOffsetAtStart;
    std::optional<double> trackOffsetAtEnd;
};

class LiveAudioRig {
public:
    // `recordingSeconds`: how much the recording keeps.
    explicit LiveAudioRig(int recordingSeconds, double skewPpm = 0.0);
    ~LiveAudioRig();

    LiveScreenController &controller() { return *_controller; }
    // Stores the song with the beat map the real builder makes.
    void addSong(const Song &song);

    // Starts the audio engine, as the program does at its start.
    void startEngine();
    // Shows the context (the live screen preloads its audio) and runs the
    // event loop for `settle`; the controller then plays on Play.
    void show(LiveViewContext context, std::chrono::milliseconds settle);

    // Plays the context from Play until the controller is idle again (at most
    // `limit`), or, with `stopAfter`, until then; a busy UI thread runs 5 ms
    // tasks back to back meanwhile. Then closes the output.
    void play(LiveViewContext context, std::chrono::milliseconds limit,
              std::optional<std::chrono::milliseconds> stopAfter = std::nullopt, bool busyUiThread = false);

    const std::vector<ShownPulse> &pulses() const { return _pulses; }
    const std::vector<std::string> &messages() const { return _messages; }
    // `songStartPulse`: index of the pulse on which the backing track starts.
    LiveTimingResult analyse(std::optional<std::size_t> songStartPulse = std::nullopt) const;

    FakeMetronomeSettings metronome;
    FakeMixerFactors mixer;

private:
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
};

}  // namespace zentrik::testing
