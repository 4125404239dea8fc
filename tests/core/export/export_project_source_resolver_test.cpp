/*
 * Checks how a song or a setlist is turned into export projects: how long each lasts, which sounds
 * lie at which offsets, and which warnings come along. The builders at the top make songs, cues
 * and transition steps with round timings, and a test puts them into the fixture's fakes. It then
 * resolves through the fixture, which builds a fresh resolver over those fakes and runs its
 * coroutine to the end. Results are read back by kind of sound, so the fakes and the path repair
 * pointer must be set before resolving. The expected times rest on 2 s bars with a click each 0.5
 * s.
 */
#include "core/export/export_project_source_resolver.h"
#include "core/timing/song_fixtures.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using namespace std::chrono_literals;
using testing::FakeClickLoader;
using testing::FakeLinkedLoader;
using testing::FakeSetlistLoader;
using testing::FakeSongLoader;
using testing::runTask;
using testing::setlistItem;

using testing::kCustomFileWarning;
using testing::kManualWarning;
using testing::kVoiceWarning;

// Moves a linked file's path elsewhere, as if it had been found again.
class MovingPathRepair final : public LinkedAudioPathRepairService {
public:
    // The file is taken by value, so the coroutine frame holds its own copy. The prefix goes in
    // front of the whole path: "/music/live.wav" becomes "/found/music/live.wav".
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override {
        auto fields = file.fields();
        fields.filePath = "/found" + fields.filePath;
        co_return LinkedAudioFile(fields);
    }
    bool fileExists(const std::string &) const override { return true; }
};

// The flag also picks the path, "/music/live.wav" or "/music/studio.wav", so a test can tell from
// the loader's record which file was read. The volume of 80 is what the gain test expects back as
// 0.8.
LinkedAudioFile linkedFile(bool playInLiveMode = true) {
    return LinkedAudioFile({.filePath = "/music/" + std::string(playInLiveMode ? "live" : "studio") + ".wav",
                            .displayName = "track",
                            .offsetMillis = 0,
                            .volumePercent = 80,
                            .playInLiveMode = playInLiveMode});
}

// `bars` bars of 4/4 at 120 BPM (2 s each) with a linked file.
Song song(std::string id, std::int64_t bars = 2, std::int64_t countIn = 0) {
    // Takes a plain song's fields and overrides just what the timing depends on. The count-in is
    // extra to `bars`: 2 bars with a count-in of 1 last 4 s without it and 6 s with it.
    auto fields = testing::plainSong(bars).fields();
    fields.id = std::move(id);
    fields.startBpm = 120;
    fields.countInBars = countIn;
    fields.linkedAudio = linkedFile();
    return Song(std::move(fields));
}

AudioCue cue(AudioCueType type) {
    return AudioCue({.type = type, .volumePercent = 100});
}

// Bars count from 1, so bar 2 of a 120 BPM song in 4/4 is at 2 s. `barsBefore` moves the sound
// ahead of its bar, for bar 1 into the count-in.
SongEvent cueEvent(std::string id, std::int64_t bar, AudioCueType type, std::int64_t barsBefore = 0) {
    return SongEvent({.id = std::move(id),
                      .barIndex = bar,
                      .label = "x",
                      .audioCue = cue(type),
                      .audioCueBarsBefore = barsBefore});
}

// `value` is read according to the type: bars for a count-in, seconds for a pause. Manual and
// audio steps leave it at 0.
SetlistTransitionStep step(SetlistTransitionStepType type, std::int64_t value = 0,
                           std::optional<AudioCue> audioCue = std::nullopt) {
    // Shared by all tests in the process, so ids stay distinct within a setlist, but their numbers
    // depend on which tests ran before. Expectations should not name them.
    static int next = 0;
    return SetlistTransitionStep({.id = "step" + std::to_string(++next),
                                  .type = type,
                                  .value = value,
                                  .audioCue = std::move(audioCue)});
}
SetlistTransitionStep countIn(std::int64_t bars) {
    return step(SetlistTransitionStepType::countInBars, bars);
}
SetlistTransitionStep pause(std::int64_t seconds) {
    return step(SetlistTransitionStepType::pauseTimer, seconds);
}
SetlistTransitionStep manual() {
    return step(SetlistTransitionStepType::manual);
}
// Passing nullopt makes an audio step without a cue, which the resolver must reject.
SetlistTransitionStep audioStep(std::optional<AudioCue> audioCue) {
    return step(SetlistTransitionStepType::audio, 0, std::move(audioCue));
}

// Everything is on by default, so a test names just the parts it turns off, as in `{.countIn =
// false}`.
struct Content {
    bool click = true;
    bool linked = true;
    bool cues = true;
    bool countIn = true;
};

// The two volumes differ from the linked file's 80, so a gain taken from the wrong source shows
// up: clicks must come out at 0.5 and linked audio at 0.8.
ExportContentOptions options(Content content) {
    return ExportContentOptions({.includeClickTrack = content.click,
                                 .includeLinkedAudio = content.linked,
                                 .includeAudioCues = content.cues,
                                 .includeCountIn = content.countIn,
                                 .clickSoundSet = ClickSoundSet::tock,
                                 .metronomeVolumePercent = 50,
                                 .cueVolumePercent = 100});
}

// What an event is, told by its clip: the fake linked clip, a click, or a tone.
enum class Kind { linked, click, tone };

class ExportProjectSourceResolverTest : public ::testing::Test {
protected:
    std::vector<ResolvedExportProject> resolve(ExportSource source, Content content = {},
                                               ExportMp3Layout layout = ExportMp3Layout::singleFile) {
        // Built anew on each call, so it picks up the current `pathRepair`. The fakes outlive it,
        // which lets a test look at what they recorded afterwards.
        const ExportProjectSourceResolver resolver(songs, setlists, LinkedAudioExportAugmenter(linkedLoader),
                                                   ClickTrackExportAugmenter(clickLoader),
                                                   AudioCueExportAugmenter(), pathRepair);
        return runTask(resolver.resolveProjects(std::move(source), options(content), layout));
    }

    ResolvedExportProject resolveOne(ExportSource source, Content content = {}) {
        // Keeps to the default single-file layout, which gives one project even for a setlist with
        // nothing enabled.
        auto projects = resolve(std::move(source), content);
        EXPECT_EQ(projects.size(), 1u);
        // EXPECT_EQ does not stop the test, so `at` is used: an empty result then throws instead
        // of reading past the end.
        return projects.at(0);
    }

    std::vector<ResolvedExportProject> resolveCut(std::vector<SetlistItem> items, Content content = {}) {
        // Stores the items under the id "set" and resolves that id, so a test can call this
        // repeatedly with different items.
        addSetlist(std::move(items));
        return resolve(SetlistExportSource{"set"}, content, ExportMp3Layout::cutOnManual);
    }

    // The id is fixed, and tests that call this more than once rely on the latest setlist being
    // the one that is resolved.
    void addSetlist(std::vector<SetlistItem> items) {
        setlists.add(
            Setlist({.id = "set", .title = "Set", .createdAt = DateTime{}, .items = std::move(items)}));
    }

    Kind kindOf(const ExportAudioEvent &event) const {
        // Compares first samples, so no click or tone may begin with the linked clip's first
        // value. The emptiness check must come first, as it guards the index.
        if (!event.clip().samples().empty() && event.clip().samples()[0] == linkedLoader.clip.samples()[0])
            return Kind::linked;
        // The fake click is known by its length of two frames; whatever is left counts as a tone.
        // A fake clip of another length would turn clicks into tones here.
        return event.clip().frameCount() == 2 ? Kind::click : Kind::tone;
    }

    // The offsets of the events of one kind.
    std::vector<microseconds> offsets(const ResolvedExportProject &project, Kind kind) const {
        std::vector<microseconds> offsets;
        for (const auto &event : project.audioEvents()) {
            // Offsets keep the project's event order and are not sorted. Tests that take the first
            // or last one therefore also rely on events of a kind being in time order.
            if (kindOf(event) == kind) offsets.push_back(event.timelineOffset());
        }
        return offsets;
    }

    FakeSongLoader songs;
    FakeSetlistLoader setlists;
    FakeClickLoader clickLoader;
    FakeLinkedLoader linkedLoader;
    // Not owned. Null means no repair service, and a test that sets it must keep the service alive
    // until resolving is done.
    const LinkedAudioPathRepairService *pathRepair = nullptr;
};

TEST_F(ExportProjectSourceResolverTest, ASongsCountInIsKeptOrDropped) {
    songs.add(song("s", 2, 2));
    const struct {
        bool countIn;
        microseconds duration;
        microseconds linkedStart;
        // Two bars of count-in add 4 s and 8 clicks to the song's own 4 s and 8 clicks. When
        // dropped, the time goes too, so the song starts at 0 s.
        std::size_t clicks;
    } cases[] = {{false, 4s, 0s, 8}, {true, 8s, 4s, 16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.countIn);
        const auto project = resolveOne(SongExportSource{"s"}, {.countIn = c.countIn});
        EXPECT_EQ(project.duration(), c.duration);
        EXPECT_EQ(offsets(project, Kind::linked), std::vector{c.linkedStart});
        const auto clicks = offsets(project, Kind::click);
        EXPECT_EQ(clicks.size(), c.clicks);
        EXPECT_EQ(clicks.at(0), 0s);
        EXPECT_EQ(project.source(), ExportSource(SongExportSource{"s"}));
    }
}

TEST_F(ExportProjectSourceResolverTest, ASongsEventsComeLinkedThenClicksThenTonesWithTheirGains) {
    songs.add(song("s").copyWith({.songEvents = std::vector{cueEvent("e", 2, AudioCueType::midPulse)}}));
    const auto project = resolveOne(SongExportSource{"s"});
    std::vector<Kind> kinds;
    for (const auto &event : project.audioEvents()) kinds.push_back(kindOf(event));
    std::vector<Kind> expected{Kind::linked};
    expected.insert(expected.end(), 8, Kind::click);
    expected.push_back(Kind::tone);
    // Compares the whole sequence, so the grouping by kind is fixed even though the tone at 2 s
    // sounds before the later clicks.
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(project.audioEvents()[0].gain(), 0.8);
    EXPECT_EQ(project.audioEvents()[1].gain(), 0.5);
    EXPECT_EQ(offsets(project, Kind::tone), std::vector<microseconds>{2s});
}

TEST_F(ExportProjectSourceResolverTest, ContentOptionsLeaveOutWhatIsNotWanted) {
    songs.add(song("s").copyWith({.songEvents = std::vector{cueEvent("e", 1, AudioCueType::midPulse)}}));
    const auto project = resolveOne(SongExportSource{"s"}, {.click = false, .linked = false, .cues = false});
    EXPECT_TRUE(project.audioEvents().empty());
    // The duration comes from the song's bars, not from its sounds, so it stays 4 s with no events
    // at all.
    EXPECT_EQ(project.duration(), 4s);
    // Unwanted content must not be fetched and then thrown away: neither loader may be called.
    EXPECT_TRUE(linkedLoader.loaded.empty());
    EXPECT_TRUE(clickLoader.calls.empty());
}

TEST_F(ExportProjectSourceResolverTest, ASetlistItemStartsAfterItsTransitionTime) {
    songs.add(song("a"));
    songs.add(song("b"));
    addSetlist({setlistItem("a"), setlistItem("b", {pause(5), countIn(2)})});
    const struct {
        bool countIn;
        // Turning count-ins off silences an item's count-in but keeps its time. The 5 s pause
        // after a's 4 s ends at 9 s, where the count-in clicks begin; without them b's first click
        // is at 13 s. A song's own count-in differs, as its time is dropped.
        microseconds firstClickOfB;
    } cases[] = {{true, 9s}, {false, 13s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.countIn);
        const auto project = resolveOne(SetlistExportSource{"set"}, {.countIn = c.countIn});
        // a: 0-4 s; b: transition of 5 s + 2 bars = 9 s, song from 13 s to 17 s.
        EXPECT_EQ(project.duration(), 17s);
        EXPECT_EQ(offsets(project, Kind::linked), (std::vector<microseconds>{0s, 13s}));
        const auto clicks = offsets(project, Kind::click);
        // Song a fills indexes 0 to 7 with its 8 clicks, so index 8 is the first click that
        // belongs to b or its count-in.
        EXPECT_EQ(clicks.at(8), c.firstClickOfB);
        EXPECT_EQ(clicks.back(), 13s + 3500ms);
        // The backing track is cut at the end of its song.
        EXPECT_EQ(project.audioEvents()[0].clip().frameCount(), 4 * 44100);
    }
}

TEST_F(ExportProjectSourceResolverTest, AnItemsCountInFillsTheEndOfItsTransitionWhateverTheStepOrder) {
    songs.add(song("a"));
    addSetlist({setlistItem("a", {countIn(1), pause(3)})});
    const auto project = resolveOne(SetlistExportSource{"set"});
    // 2 s of count-in and 3 s of pause: the count-in clicks sound from 3 s.
    EXPECT_EQ(offsets(project, Kind::click).at(0), 3s);
    EXPECT_EQ(offsets(project, Kind::linked), std::vector<microseconds>{5s});
}

TEST_F(ExportProjectSourceResolverTest, ASetlistWithoutEnabledItems) {
    songs.add(song("a"));
    addSetlist({setlistItem("a", {}, false)});
    const auto single = resolveOne(SetlistExportSource{"set"});
    EXPECT_EQ(single.duration(), 0s);
    EXPECT_TRUE(single.audioEvents().empty());
    // The layouts differ here: a single file still yields one project of 0 s, while cutting yields
    // no project.
    EXPECT_TRUE(resolve(SetlistExportSource{"set"}, {}, ExportMp3Layout::cutOnManual).empty());
}

TEST_F(ExportProjectSourceResolverTest, CuttingAtManualStepsMakesNoEmptyFiles) {
    songs.add(song("a"));
    songs.add(song("b"));
    const struct {
        const char *label;
        std::vector<SetlistItem> items;
        // A cut happens only where time has already gathered. A manual step before anything closes
        // nothing, giving one file of 8 s, but after a 2 s pause it closes a file of 2 s. Steps on
        // either side go to different files: 4 + 1 = 5 s before, 3 + 4 = 7 s after.
        std::vector<microseconds> durations;
    } cases[] = {
        {"manual before the first song", {setlistItem("a", {manual()}), setlistItem("b")}, {8s}},
        {"two manual steps in a row", {setlistItem("a"), setlistItem("b", {manual(), manual()})}, {4s, 4s}},
        {"a pause, then a manual step",
         {setlistItem("a", {pause(2), manual()}), setlistItem("b", {manual()})},
         {2s, 4s, 4s}},
        {"steps after the manual step",
         {setlistItem("a"), setlistItem("b", {pause(1), manual(), pause(3)})},
         {5s, 7s}},
        {"a disabled item's manual step", {setlistItem("a"), setlistItem("b", {manual()}, false)}, {4s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto files = resolveCut(c.items);
        std::vector<microseconds> durations;
        for (const auto &file : files) durations.push_back(file.duration());
        EXPECT_EQ(durations, c.durations);
    }
}

TEST_F(ExportProjectSourceResolverTest, ACutFileStartsWithTheStepsAfterItsManualStep) {
    songs.add(song("a"));
    songs.add(song("b"));
    const auto files =
        resolveCut({setlistItem("a"), setlistItem("b", {pause(1), manual(), pause(3), countIn(1)})});
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].duration(), 5s);
    EXPECT_EQ(offsets(files[0], Kind::linked), std::vector<microseconds>{0s});
    // 3 s of pause and 2 s of count-in, clicking from 3 s; the song from 5 s.
    EXPECT_EQ(files[1].duration(), 9s);
    EXPECT_EQ(offsets(files[1], Kind::linked), std::vector<microseconds>{5s});
    EXPECT_EQ(offsets(files[1], Kind::click).at(0), 3s);
}

TEST_F(ExportProjectSourceResolverTest, CountInStepsBeforeAManualStepAddSilenceToTheClosedFile) {
    songs.add(song("a"));
    songs.add(song("b"));
    const auto files = resolveCut({setlistItem("a"), setlistItem("b", {countIn(1), manual(), pause(1)})});
    ASSERT_EQ(files.size(), 2u);
    // a's 4 s and the 2 s bar of count-in, with a's clicks only.
    EXPECT_EQ(files[0].duration(), 6s);
    EXPECT_EQ(offsets(files[0], Kind::click).back(), 3500ms);
    // b after 1 s of pause, without count-in clicks.
    EXPECT_EQ(files[1].duration(), 5s);
    EXPECT_EQ(offsets(files[1], Kind::click).at(0), 1s);
}

TEST_F(ExportProjectSourceResolverTest, WarningsOfSongsAndSetlists) {
    songs.add(song("v").copyWith({.songEvents = std::vector{cueEvent("voice", 1, AudioCueType::voice),
                                                            cueEvent("file", 2, AudioCueType::customFile)}}));
    songs.add(song("plain"));
    // The comparison is sensitive to order, and the same two warnings come in the opposite order
    // when the song is exported through a setlist.
    EXPECT_EQ(resolveOne(SongExportSource{"v"}).warnings(), (std::vector{kVoiceWarning, kCustomFileWarning}));

    addSetlist({setlistItem("v")});
    EXPECT_EQ(resolveOne(SetlistExportSource{"set"}).warnings(),
              (std::vector{kCustomFileWarning, kVoiceWarning}));

    const auto voiceStep = audioStep(cue(AudioCueType::voice));
    // The voice step follows the manual one, so when cut it belongs to the second file. The single
    // file reports the manual step once.
    addSetlist({setlistItem("plain"), setlistItem("plain", {manual(), voiceStep}),
                setlistItem("plain", {voiceStep, manual()}, false)});
    EXPECT_EQ(resolveOne(SetlistExportSource{"set"}).warnings(),
              (std::vector{kManualWarning, kVoiceWarning}));
    // Cut files carry the voice warning of their own steps, never the manual one.
    const auto files = resolve(SetlistExportSource{"set"}, {}, ExportMp3Layout::cutOnManual);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].warnings().empty());
    EXPECT_EQ(files[1].warnings(), std::vector{kVoiceWarning});
}

TEST_F(ExportProjectSourceResolverTest, LinkedAudioOnlyWhenItPlaysLive) {
    songs.add(song("studio").copyWith({.linkedAudio = linkedFile(false)}));
    songs.add(song("live"));
    EXPECT_TRUE(offsets(resolveOne(SongExportSource{"studio"}), Kind::linked).empty());
    // The last argument turns linked audio off for the item. Here "live" is silenced by its item
    // and "studio" by its own file, and neither is read or warned about.
    addSetlist({setlistItem("live", {}, true, false), setlistItem("studio")});
    const auto project = resolveOne(SetlistExportSource{"set"});
    EXPECT_TRUE(offsets(project, Kind::linked).empty());
    EXPECT_TRUE(project.warnings().empty());
    EXPECT_TRUE(linkedLoader.loaded.empty());
}

TEST_F(ExportProjectSourceResolverTest, ARepairedPathIsReadAndLogged) {
    const MovingPathRepair repair;
    pathRepair = &repair;
    songs.add(song("s"));
    const testing::LogCapture capture;
    // The capture has to exist before this call to see its messages. The result is dropped because
    // the test looks at the loader's record and the log.
    resolveOne(SongExportSource{"s"});
    EXPECT_EQ(linkedLoader.loaded, std::vector<std::string>{"/found/music/live.wav"});
    const auto messages = testing::messagesOf(capture, "ExportProjectSourceResolver");
    EXPECT_EQ(messages.at(0), "Repaired linked audio path: /music/live.wav → /found/music/live.wav");
}

TEST_F(ExportProjectSourceResolverTest, ACueAheadOfBarOneSoundsInTheCountInOnly) {
    songs.add(
        song("s", 2, 1).copyWith({.songEvents = std::vector{cueEvent("e", 1, AudioCueType::lowPulse, 1)}}));
    // The 1-bar count-in puts bar 1 at 2 s, and the cue sounds one bar earlier, at 0 s. Without
    // the count-in it would fall at -2 s, so it is left out.
    EXPECT_EQ(offsets(resolveOne(SongExportSource{"s"}), Kind::tone), std::vector<microseconds>{0s});
    EXPECT_TRUE(offsets(resolveOne(SongExportSource{"s"}, {.countIn = false}), Kind::tone).empty());
}

TEST_F(ExportProjectSourceResolverTest, LogsTheBeatMapAndTheResolvedSong) {
    // Two bars at 120 BPM take 4 s, and the bar of three beats at 90 BPM takes 2 s, giving 6000
    // ms. The clicks are 4 + 4 + 3 = 11, with linked audio off.
    songs.add(song("s", 3).copyWith({.tempoChanges = std::vector{testing::tempoChange("t", 3, 90, 3, 4)}}));
    const testing::LogCapture capture;
    resolveOne(SongExportSource{"s"}, {.linked = false});
    // Matches the full list, so an added or reordered message from this source fails the test.
    // `countIn=true` reports the option, as this song has no count-in.
    EXPECT_EQ(
        testing::messagesOf(capture, "ExportProjectSourceResolver"),
        (std::vector<std::string>{
            "Beatmap: 3 bars, tempo map: [bar 1: 120bpm 4/4, bar 3: 90bpm 3/4]",
            "Resolved song export: duration=6000ms, audioEvents=11, clickTrack=true, linkedAudio=false, "
            "cues=true, countIn=true"}));
}

TEST_F(ExportProjectSourceResolverTest, FailuresPassThrough) {
    songs.add(song("zero").copyWith({.startBpm = 0}));
    songs.add(song("a"));
    try {
        resolve(SongExportSource{"zero"});
        // Reached only if nothing was thrown. An exception of another type passes the catch and
        // fails the test as well.
        FAIL();
    } catch (const InvalidArgumentError &error) {
        EXPECT_EQ(error.name(), "startBpm");
        EXPECT_EQ(error.valueText(), "0");
        EXPECT_EQ(error.message(), "BPM must be greater than zero.");
    }
    try {
        resolve(SongExportSource{"gone"});
        FAIL();
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), "Song not found: gone");
    }
    // An audio step adds no time and no sound, but a malformed one fails.
    addSetlist({setlistItem("a", {audioStep(std::nullopt)})});
    // Both layouts must check audio steps, even though these add nothing to the timeline.
    for (const auto layout : {ExportMp3Layout::singleFile, ExportMp3Layout::cutOnManual}) {
        try {
            resolve(SetlistExportSource{"set"}, {}, layout);
            FAIL();
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(error.name(), "step.audioCue");
        }
    }
    // Songs of disabled items are not even loaded.
    songs.loaded.clear();
    // No song "gone" was ever added, so trying to load it would throw the "Song not found" error
    // seen above.
    addSetlist({setlistItem("gone", {}, false), setlistItem("a")});
    EXPECT_EQ(resolveOne(SetlistExportSource{"set"}).duration(), 4s);
    EXPECT_EQ(songs.loaded, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace zentrik
