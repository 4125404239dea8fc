/*
 * Builds songs, setlist items and cues with fixed defaults, and runs a real LiveScreenController
 * on fakes so that playback can be read back as timed rows. The constructor gives the audio engine
 * the shared clock and passes the same clock to the controller as clock and timer source. A test
 * then stores songs, sets the context, presses play and advances the clock. Engine calls and
 * transition messages are both stamped from that clock, so their times can be compared directly.
 */
#include "features/live/live_harness.h"

#include <algorithm>
#include <ostream>

namespace zentrik::testing {

void PrintTo(const TimelineRow &row, std::ostream *out) {
    *out << "{" << row.time << ", \"" << row.event << "\"}";
}

Song liveSong(std::string id, std::int64_t bars, std::int64_t bpm, std::int64_t countInBars) {
    return Song({.id = id,
                 .title = "Song " + id,
                 .createdAt = DateTime{},
                 .startBpm = bpm,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = countInBars,
                 .endBar = bars,
                 .tempoChanges = {},
                 .loops = {},
                 .songEvents = {},
                 .beatPatterns = {}});
}

// Returns a changed copy and stores nothing, so a test has to pass the result to addSong, not the
// song it started from.
Song withBackingTrack(const Song &song, std::string path, std::int64_t volumePercent) {
    return song.copyWith({.linkedAudio = LinkedAudioFile({.filePath = std::move(path),
                                                          .displayName = "backing",
                                                          .offsetMillis = 0,
                                                          .volumePercent = volumePercent,
                                                          .playInLiveMode = true})});
}

SetlistTransitionStep transitionStep(SetlistTransitionStepType type, std::int64_t value,
                                     std::optional<AudioCue> cue) {
    return SetlistTransitionStep({.id = "step", .type = type, .value = value, .audioCue = std::move(cue)});
}

// The id is derived from the song's, so one song listed twice in a setlist gives two items with
// the same id.
SetlistItem setlistItem(const Song &song, std::vector<SetlistTransitionStep> steps, bool enabled) {
    return SetlistItem({.id = "item-" + song.id(),
                        .songId = song.id(),
                        .songTitle = song.title(),
                        .playbackEnabled = enabled,
                        .playAttachedAudio = true,
                        .transitionSteps = std::move(steps)});
}

Setlist setlistOf(std::vector<SetlistItem> items) {
    return Setlist({.id = "setlist", .title = "Gig", .createdAt = DateTime{}, .items = std::move(items)});
}

AudioCue voiceCue(std::string text) {
    return AudioCue({.type = AudioCueType::voice, .voiceText = std::move(text), .volumePercent = 100});
}

AudioCue fileCue(std::string path) {
    return AudioCue({.type = AudioCueType::customFile,
                     .customFilePath = std::move(path),
                     .customFileDisplayName = "cue",
                     .volumePercent = 100});
}

// The gate is opened before the held calls are let go: a released call may carry its task straight
// on to the same operation again, and with the gate still holding, that call would be held in turn
// and the loop might not end.
void releaseAll(OperationGate &gate) {
    gate.proceed();
    while (gate.heldCount() > 0) gate.release();
}

LiveHarness::LiveHarness() {
    engine.setClock(&clock);
    _controller = std::make_unique<LiveScreenController>(LiveScreenController::Services{
        .context = context,
        .transport = transport,
        .engine = engine,
        .planLoader = planLoader,
        .songs = songs,
        .pathRepair = pathRepair,
        .foreground = foreground,
        .metronome = metronome,
        .mixer = mixer,
        .clock = clock,
        .timers = clock,
    });
    // A state change that leaves the message as it was adds no row, because the text is compared
    // with the last one recorded. The list starts with a "none" row at time 0, which gives the
    // first comparison its partner and which messages() leaves out.
    QObject::connect(_controller.get(), &LiveScreenController::stateChanged, [this] {
        const auto message = _controller->state().transitionMessage().value_or("none");
        if (_messages.empty() || _messages.back().event != message)
            _messages.push_back({clock.now().count(), message});
    });
}

LiveHarness::~LiveHarness() = default;

// The song has to be in the store first, since the beat map is regenerated from its id alone.
void LiveHarness::addSong(const Song &song) {
    songs.put(song);
    runTask(songs.regenerateBeatmap(song.id()));
}

std::vector<TimelineRow> LiveHarness::calls(const std::vector<std::string> &operations) const {
    std::vector<TimelineRow> rows;
    const auto &all = engine.calls();
    // Calls and call times are parallel lists, joined by index. An interval signal at 10 s, for
    // example, becomes the row {10000000, "playCue intervalSignal none none 80"}.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::ranges::find(operations, all[i].operation) == operations.end()) continue;
        std::string event = all[i].operation;
        for (const auto &argument : all[i].arguments) event += " " + argument;
        rows.push_back({engine.callTimes()[i], std::move(event)});
    }
    return rows;
}

// A start that ends before the sound set is selected is not counted, such as one cancelled while
// the set is still loading. A tempo step within a run adds nothing either.
std::size_t LiveHarness::transportStarts() const {
    // Every click-engine run is prepared by selecting the click sound set.
    return static_cast<std::size_t>(
        std::ranges::count(engine.operations(), std::string("selectClickSoundSet")));
}

}  // namespace zentrik::testing
