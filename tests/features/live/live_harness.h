#pragma once

// The live controller on virtual time: one fake microsecond clock drives the
// click engine's scheduler, the output's frames (the fake engine plays them
// on it), the 1 s timers and the stopwatch; the audio engine is the recording
// fake; songs live in the in-memory store, whose beat maps the real builder
// makes. What happens is read back as a timeline of (time, event) rows, a
// sound placed on a frame at that frame's time.

#include "core/domain/metronome_screen_state.h"
#include "features/live/live_fakes.h"
#include "features/live/live_screen_controller.h"
#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/fake_metronome_scheduler.h"
#include "support/in_memory_song_repository.h"
#include "support/run_task.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zentrik::testing {

// One row of a timeline: microseconds since the test began, and what happened.
struct TimelineRow {
    std::int64_t time;
    std::string event;
    bool operator==(const TimelineRow &) const = default;
};
void PrintTo(const TimelineRow &row, std::ostream *out);

// A 4/4 song of `bars` bars at `bpm` (one bar at 120 BPM lasts 2 s).
Song liveSong(std::string id, std::int64_t bars, std::int64_t bpm = 120, std::int64_t countInBars = 0);
Song withBackingTrack(const Song &song, std::string path, std::int64_t volumePercent = 100);
SetlistTransitionStep transitionStep(SetlistTransitionStepType type, std::int64_t value,
                                     std::optional<AudioCue> cue = std::nullopt);
SetlistItem setlistItem(const Song &song, std::vector<SetlistTransitionStep> steps = {}, bool enabled = true);
Setlist setlistOf(std::vector<SetlistItem> items);
AudioCue voiceCue(std::string text);
AudioCue fileCue(std::string path);
// Lets every held call of the gate go, and later ones run at once.
void releaseAll(OperationGate &gate);

class LiveHarness {
public:
    LiveHarness();
    ~LiveHarness();

    LiveScreenController &controller() { return *_controller; }
    const LiveScreenState &state() const { return _controller->state(); }

    // Stores the song with the beat map the real builder makes.
    void addSong(const Song &song);
    // As the Play button does: without waiting for what it starts.
    void press() { _controller->togglePlayback(); }
    void advance(std::chrono::microseconds duration) { clock.advance(duration); }
    // Advances to an absolute time since the test began.
    void advanceTo(std::chrono::microseconds time) { clock.advance(time - clock.now()); }
    void play(const Song &song) { context.setValue(makeSongViewContext(song)); }
    void play(const Setlist &setlist) { context.setValue(makeSetlistViewContext(setlist)); }

    // The engine calls whose operation is one of `operations`, as rows
    // "operation arg arg…".
    std::vector<TimelineRow> calls(const std::vector<std::string> &operations) const;
    // Each change of the transition message ("none" when cleared), in order,
    // from the initial none.
    std::vector<TimelineRow> messages() const { return {_messages.begin() + 1, _messages.end()}; }
    // How often the transport started the click (one per click-engine run).
    std::size_t transportStarts() const;

    FakeClock clock;
    FakeAudioEngine engine;
    InMemorySongRepository songs;
    UnchangedPathRepair pathRepair;
    PlatformForegroundPlaybackService foreground;
    FakeMetronomeSettings metronome;
    FakeMixerFactors mixer;
    LiveViewContextNotifier context;
    // Pulses are placed on the frame they are due, so that every sound and
    // every tick of the timelines lies on its grid time.
    AudioEngineLiveMetronomeTransport transport{engine, std::make_unique<FakeMetronomeScheduler>(clock),
                                                std::chrono::microseconds(0)};
    LivePlaybackPlanLoader planLoader{songs};

private:
    std::unique_ptr<LiveScreenController> _controller;
    std::vector<TimelineRow> _messages{{0, "none"}};
};

}  // namespace zentrik::testing
