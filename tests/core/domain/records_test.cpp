/*
 * Checks that the domain records behave as values: copyWith() returns a changed copy, and whatever
 * the caller leaves out is carried over. Optional parts need a separate clear flag, because
 * leaving them out already means keeping them, and that flag beats a value given in the same call.
 * The sample builders supply filled records, so a field lost in copying shows up as a difference.
 * Initial states and the preset's interval settings are checked as well.
 */
#include "core/domain/audio_mixer_state.h"
#include "core/domain/metronome_preset.h"
#include "core/domain/metronome_screen_state.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

// The path is the only part that varies, so two tracks built here differ in nothing else.
// Designated initialisers, here and below, must follow the order in which the fields are declared.
LinkedAudioFile backingTrack(std::string path) {
    return LinkedAudioFile({.filePath = path,
                            .displayName = "track.wav",
                            .offsetMillis = 250,
                            .volumePercent = 90,
                            .playInLiveMode = true});
}

// Nearly every field is filled, with one entry in each list but beatPatterns, so that a copy which
// drops something no longer compares equal. The creation time has a fraction of a second for the
// same reason.
Song sampleSong() {
    return Song({
        .id = "song-1",
        .title = "Opener",
        .createdAt = DateTime(1'700'000'000'123'456us),
        .startBpm = 120,
        .beatsPerBar = 4,
        .beatUnit = 4,
        .countInBars = 2,
        .endBar = 32,
        .tempoChanges = {SongTempoChange(
            {.id = "t1", .barIndex = 9, .bpm = 140, .beatsPerBar = 3, .beatUnit = 4})},
        .loops = {SongLoop(
            {.id = "l1", .startBar = 1, .endBar = 8, .repeatCount = 1, .alternativeEndings = {}})},
        .songEvents = {SongEvent({.id = "e1", .barIndex = 5, .label = "Verse", .audioCueBarsBefore = 0})},
        .beatPatterns = {},
        .linkedAudio = backingTrack("/music/a.wav"),
    });
}

TEST(SongTest, CopyWithNoChangesKeepsEveryField) {
    const Song song = sampleSong();
    const Song copy = song.copyWith();
    EXPECT_EQ(copy, song);
    // Compares the raw fields too, so the test does not rest on Song's own equality alone.
    EXPECT_EQ(copy.fields(), song.fields());
}

TEST(SongTest, CopyWithReplacesOnlyTheGivenFields) {
    const Song song = sampleSong();
    // The vector type is spelled out because an empty list is a real replacement. Bare braces
    // would initialise an optional as absent, which means keep the old loops.
    const Song changed =
        song.copyWith({.title = "Closer", .endBar = 4294967416, .loops = std::vector<SongLoop>{}});
    EXPECT_EQ(changed.title(), "Closer");
    // 64-bit throughout: a value beyond 32 bits stays as given.
    EXPECT_EQ(changed.endBar(), 4294967416);
    EXPECT_TRUE(changed.loops().empty());
    EXPECT_EQ(changed.id(), song.id());
    EXPECT_EQ(changed.createdAt(), song.createdAt());
    EXPECT_EQ(changed.startBpm(), 120);
    EXPECT_EQ(changed.tempoChanges(), song.tempoChanges());
    EXPECT_EQ(changed.songEvents(), song.songEvents());
    EXPECT_EQ(changed.linkedAudio(), song.linkedAudio());
}

TEST(SongTest, LinkedAudioIsReplacedKeptOrCleared) {
    const Song song = sampleSong();
    EXPECT_EQ(song.copyWith({.linkedAudio = backingTrack("/music/b.wav")}).linkedAudio()->filePath(),
              "/music/b.wav");
    // A change to another field leaves the linked audio as it was. That is why removing it takes
    // the flag used in the next check.
    EXPECT_EQ(song.copyWith({.title = "x"}).linkedAudio(), song.linkedAudio());
    EXPECT_FALSE(song.copyWith({.clearLinkedAudio = true}).linkedAudio().has_value());
    // Clearing wins over a file given in the same call.
    EXPECT_FALSE(
        song.copyWith({.linkedAudio = backingTrack("/music/b.wav"), .clearLinkedAudio = true}).linkedAudio());
}

// The two flags start with opposite values, so a copy that swapped them would be noticed.
SetlistItem sampleItem() {
    return SetlistItem({
        .id = "item-1",
        .songId = "song-1",
        .songTitle = "Opener",
        .playbackEnabled = true,
        .playAttachedAudio = false,
        .transitionSteps = {SetlistTransitionStep(
            {.id = "s1", .type = SetlistTransitionStepType::countInBars, .value = 2})},
    });
}

TEST(SetlistTest, CopyWithKeepsIdentityAndReplacesGivenFields) {
    const Setlist setlist(
        {.id = "set-1", .title = "Friday", .createdAt = DateTime(5s), .items = {sampleItem()}});
    EXPECT_EQ(setlist.copyWith(), setlist);

    const Setlist renamed = setlist.copyWith({.title = "Saturday"});
    EXPECT_EQ(renamed.title(), "Saturday");
    EXPECT_EQ(renamed.items(), setlist.items());
    EXPECT_EQ(renamed.createdAt(), setlist.createdAt());

    // An empty item list given explicitly empties the setlist, while the title that was not given
    // stays Friday.
    const Setlist emptied = setlist.copyWith({.items = std::vector<SetlistItem>{}});
    EXPECT_EQ(emptied.title(), "Friday");
    EXPECT_TRUE(emptied.items().empty());
}

TEST(SetlistItemTest, CopyWithKeepsSongReferenceAndReplacesFlagsAndSteps) {
    const SetlistItem item = sampleItem();
    // Only one flag is given. The other stays true, and so do the steps and the song's id and
    // title, which the item keeps itself.
    const SetlistItem changed = item.copyWith({.playAttachedAudio = true});
    EXPECT_TRUE(changed.playbackEnabled());
    EXPECT_TRUE(changed.playAttachedAudio());
    EXPECT_EQ(changed.transitionSteps(), item.transitionSteps());
    EXPECT_EQ(changed.songId(), "song-1");
    EXPECT_EQ(changed.songTitle(), "Opener");

    const SetlistItem noSteps =
        item.copyWith({.playbackEnabled = false, .transitionSteps = std::vector<SetlistTransitionStep>{}});
    EXPECT_FALSE(noSteps.playbackEnabled());
    EXPECT_TRUE(noSteps.transitionSteps().empty());
    EXPECT_EQ(noSteps.id(), "item-1");
}

// Shared by the state and preset tests. The limit is written in minutes and the interval in
// seconds; chrono converts between them when they are compared.
IntervalSettings everyMinute() {
    return IntervalSettings({.interval = 60s, .bpmStepEnabled = true, .bpmStep = 5, .maxDuration = 10min});
}

TEST(MetronomeScreenStateTest, InitialSettings) {
    const MetronomeScreenState state = MetronomeScreenState::initial();
    EXPECT_EQ(state.bpm(), 120);
    EXPECT_EQ(state.beatsPerBar(), 4);
    EXPECT_EQ(state.beatUnit(), 4);
    EXPECT_EQ(state.subdivision(), Subdivision::one);
    EXPECT_EQ(state.clickSoundSet(), ClickSoundSet::tock);
    EXPECT_EQ(state.masterVolumePercent(), 80);
    EXPECT_EQ(state.tapTempoTapCount(), 0);
    // One entry for each of the four beats, with the accent on the first.
    EXPECT_EQ(state.accentPattern(), (std::vector{AccentLevel::high, AccentLevel::normal, AccentLevel::normal,
                                                  AccentLevel::normal}));
    // Both optional parts start out unset; an empty optional converts to false.
    EXPECT_FALSE(state.intervalSettings());
    EXPECT_FALSE(state.appliedPresetId());
}

TEST(MetronomeScreenStateTest, CopyWithKeepsReplacesAndClears) {
    // Both optional parts are filled first, so that keeping and clearing them can be told apart
    // below.
    const MetronomeScreenState state = MetronomeScreenState::initial().copyWith(
        {.intervalSettings = everyMinute(), .appliedPresetId = "p1"});
    EXPECT_EQ(state.intervalSettings(), everyMinute());
    EXPECT_EQ(state.appliedPresetId(), "p1");
    EXPECT_EQ(state.copyWith(), state);

    const MetronomeScreenState faster = state.copyWith({.bpm = 132, .tapTempoTapCount = 3});
    EXPECT_EQ(faster.bpm(), 132);
    EXPECT_EQ(faster.tapTempoTapCount(), 3);
    EXPECT_EQ(faster.intervalSettings(), everyMinute());
    EXPECT_EQ(faster.appliedPresetId(), "p1");

    // The settings are given and cleared in the same call, and clearing wins. The preset id has
    // its own flag, so it survives.
    const MetronomeScreenState cleared =
        state.copyWith({.intervalSettings = everyMinute(), .clearIntervalSettings = true});
    EXPECT_FALSE(cleared.intervalSettings());
    EXPECT_EQ(cleared.appliedPresetId(), "p1");
    EXPECT_FALSE(state.copyWith({.appliedPresetId = "p2", .clearAppliedPresetId = true}).appliedPresetId());
}

TEST(MetronomeScreenStateTest, HoldsItsOwnCopyOfTheAccentList) {
    std::vector<AccentLevel> accents{AccentLevel::high, AccentLevel::low};
    MetronomeScreenState::Fields fields = MetronomeScreenState::initial().fields();
    // Assigning the vector copies it, so the later push_back() grows only the local list to three
    // while the state stays at two. The constructor also accepts two accents beside the four beats
    // per bar taken from the initial state, so it does not tie the two together.
    fields.accentPattern = accents;
    const MetronomeScreenState state(fields);
    accents.push_back(AccentLevel::mute);
    EXPECT_EQ(state.accentPattern().size(), 2u);
}

TEST(AudioMixerStateTest, InitialIsEightyEverywhereAndCopyWithKeepsTheRest) {
    const AudioMixerState initial = AudioMixerState::initial();
    // The four volumes are given by position, and the cue volume is the third.
    EXPECT_EQ(initial.fields(), (AudioMixerState::Fields{80, 80, 80, 80}));
    // 150 is stored as given: the record does not limit a volume to 100.
    const AudioMixerState changed = initial.copyWith({.cueVolumePercent = 150});
    EXPECT_EQ(changed.fields(), (AudioMixerState::Fields{80, 80, 150, 80}));
    EXPECT_EQ(changed.copyWith(), changed);
}

TEST(MetronomePresetTest, HoldsItsIntervalSettings) {
    // The accent list has three entries to match three beats per bar, and the interval settings
    // are held inside the preset.
    const MetronomePreset preset({
        .id = "p1",
        .name = "Warm-up",
        .bpm = 90,
        .beatsPerBar = 3,
        .beatUnit = 4,
        .subdivision = Subdivision::two,
        .accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal},
        .clickSoundSet = ClickSoundSet::drumKit,
        .masterVolumePercent = 70,
        .intervalSettings = everyMinute(),
    });
    // The limit was set as 10 minutes and is compared with 600 seconds, which chrono treats as
    // equal.
    EXPECT_EQ(preset.intervalSettings()->maxDuration(), 600s);
    EXPECT_EQ(preset.intervalSettings()->interval(), 60s);
}

}  // namespace
}  // namespace zentrik
