/*
 * Each test record starts out valid and has one detail changed, so that a failure can be traced to
 * that detail. The record is stored in a callable, which later hands it to the validator for its
 * type. Failing cases compare the reported value, field name and message exactly, which also pins
 * the order of the rules wherever a record breaks more than one. Passing cases sit at or just
 * inside the limits, or show what is left unchecked. The default numbers in the helpers feed into
 * the expected errors, so changing one can break cases far from it.
 */
#include "core/errors.h"
#include "core/validation/preset_write_validator.h"
#include "core/validation/setlist_write_validator.h"
#include "core/validation/song_write_validator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

// Valid records, changed by a function over their fields.

Song song(const std::function<void(Song::Fields &)> &change = {}) {
    // Cases rely on these numbers: bars up to 32 are in range, the meter is four beats unless a
    // change says otherwise, and 2 count-in bars plus 32 song bars give 34 playback bars before
    // any repeat.
    Song::Fields fields{
        .id = "song",
        .title = "Song",
        .createdAt = DateTime{},
        .startBpm = 120,
        .beatsPerBar = 4,
        .beatUnit = 4,
        .countInBars = 2,
        .endBar = 32,
        .tempoChanges = {},
        .loops = {},
        .songEvents = {},
        .beatPatterns = {},
    };
    // The default argument is an empty function, and calling that would throw, so it is tested
    // first.
    if (change) change(fields);
    return Song(std::move(fields));
}

// The id comes from the bar, so two changes on one bar share an id. Such a song still passes, as
// one of the valid records shows.
SongTempoChange tempoChange(std::int64_t bar, std::int64_t bpm = 100, std::int64_t beatsPerBar = 4,
                            std::int64_t beatUnit = 4) {
    return SongTempoChange({.id = "t" + std::to_string(bar),
                            .barIndex = bar,
                            .bpm = bpm,
                            .beatsPerBar = beatsPerBar,
                            .beatUnit = beatUnit});
}

// Two bars long by default. Cases that place something on bar 3 of an ending depend on this to be
// out of range.
SongLoopAlternativeEnding ending(
    std::int64_t pass, const std::function<void(SongLoopAlternativeEnding::Fields &)> &change = {}) {
    SongLoopAlternativeEnding::Fields fields{.id = "ending" + std::to_string(pass),
                                             .repeatPass = pass,
                                             .lengthBars = 2,
                                             .tempoChanges = {},
                                             .songEvents = {},
                                             .beatPatterns = {}};
    if (change) change(fields);
    return SongLoopAlternativeEnding(std::move(fields));
}

// One repeat by default, which means two passes, so endings for passes 1 and 2 fit.
SongLoop loop(std::string id, std::int64_t start, std::int64_t end, std::int64_t repeats = 1,
              std::vector<SongLoopAlternativeEnding> endings = {}) {
    return SongLoop({.id = std::move(id),
                     .startBar = start,
                     .endBar = end,
                     .repeatCount = repeats,
                     .alternativeEndings = std::move(endings)});
}

// Has neither voice text nor a file path. That is enough for pulse and signal cues, while voice
// and custom file cues fail until the change function supplies theirs.
AudioCue cue(AudioCueType type, const std::function<void(AudioCue::Fields &)> &change = {}) {
    AudioCue::Fields fields{.type = type, .volumePercent = 100};
    if (change) change(fields);
    return AudioCue(std::move(fields));
}

// Without a cue the lead is still checked, so a negative lead fails on a plain marker too.
SongEvent event(std::int64_t bar, std::optional<AudioCue> audioCue = std::nullopt,
                std::int64_t barsBefore = 0) {
    return SongEvent({.id = "event",
                      .barIndex = bar,
                      .label = "Chorus",
                      .audioCue = audioCue,
                      .audioCueBarsBefore = barsBefore});
}

// The number of accents is what the rules look at, so they all get the same level. Leaving the
// pass out skips the rule that it must be at least 1.
SongBarBeatPattern pattern(std::int64_t bar, std::size_t accents,
                           std::optional<std::int64_t> pass = std::nullopt) {
    return SongBarBeatPattern({.id = "pattern",
                               .barIndex = bar,
                               .accents = std::vector<AccentLevel>(accents, AccentLevel::normal),
                               .subdivision = Subdivision::two,
                               .repeatPass = pass});
}

LinkedAudioFile linkedAudio(const std::function<void(LinkedAudioFile::Fields &)> &change = {}) {
    LinkedAudioFile::Fields fields{.filePath = "/music/track.wav",
                                   .displayName = "track.wav",
                                   .offsetMillis = 0,
                                   .volumePercent = 100,
                                   .playInLiveMode = true};
    if (change) change(fields);
    return LinkedAudioFile(std::move(fields));
}

// The fixed id matters: when a cue is missing or not allowed, the error reports the step's id as
// its value.
SetlistTransitionStep step(SetlistTransitionStepType type, std::int64_t value,
                           std::optional<AudioCue> audioCue = std::nullopt) {
    return SetlistTransitionStep(
        {.id = "step-7", .type = type, .value = value, .audioCue = std::move(audioCue)});
}

// The item names a song that does not exist and has an empty song title. Setlists built here still
// pass, so neither is a fault to the validator.
Setlist setlist(std::vector<SetlistTransitionStep> steps, std::string title = "Friday") {
    SetlistItem item({.id = "item",
                      .songId = "no-such-song",
                      .songTitle = "",
                      .playbackEnabled = false,
                      .playAttachedAudio = true,
                      .transitionSteps = std::move(steps)});
    return Setlist({.id = "set", .title = std::move(title), .createdAt = DateTime{}, .items = {item}});
}

// Three accents fill the three beats exactly, so adding one more is enough to break the accent
// rule.
MetronomePreset preset(const std::function<void(MetronomePreset::Fields &)> &change = {}) {
    MetronomePreset::Fields fields{
        .id = "preset",
        .name = "Warm-up",
        .bpm = 120,
        .beatsPerBar = 3,
        .beatUnit = 4,
        .subdivision = Subdivision::one,
        .accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal},
        .clickSoundSet = ClickSoundSet::tock,
        .masterVolumePercent = 80};
    if (change) change(fields);
    return MetronomePreset(std::move(fields));
}

// Stepping is off by default with a step of 0, a value that is refused once stepping is on.
IntervalSettings interval(std::chrono::microseconds length,
                          std::optional<std::chrono::microseconds> maxDuration, bool stepEnabled = false,
                          std::int64_t step = 0) {
    return IntervalSettings(
        {.interval = length, .bpmStepEnabled = stepEnabled, .bpmStep = step, .maxDuration = maxDuration});
}

// These overloads give the three validators one name, so that check() can pick the right one from
// the record's type. A new record type needs its own overload here, above check().
void validate(const Song &s) {
    SongWriteValidator{}.validate(s);
}
void validate(const Setlist &s) {
    SetlistWriteValidator{}.validate(s);
}
void validate(const MetronomePreset &p) {
    PresetWriteValidator{}.validate(p);
}

// A record that fails, and the error it must fail with: the value's text as
// the error shows it, the field name and the message.
struct FailureCase {
    const char *label;
    std::function<void()> validate;
    // Strings appear in quotes with a tab escaped, and durations as hours, minutes, seconds and
    // microseconds: -90500 ms reads -0:01:30.500000. The text null means that the faulty value was
    // itself absent, whereas an empty optional means that the error carries no value at all.
    std::optional<std::string> value;
    // Empty for rules about several records at once, such as overlapping loops. The text need not
    // match the C++ member: offsetMillis is reported as offsetMilliseconds.
    std::optional<std::string> name;
    std::string message;
};

// The closure owns its record, so the temporaries in the tables can go away before the case runs.
// Validation waits until the closure is called, which keeps an error out of the table's
// construction and inside the loop's try block.
template <typename Record>
std::function<void()> check(Record record) {
    return [record = std::move(record)] { validate(record); };
}

// Lets the tables say none for a missing cue, a missing maximum duration and an error without
// value or name.
const std::nullopt_t none = std::nullopt;

TEST(WriteValidatorsTest, FirstFailingRuleReportsValueNameAndMessage) {
    const std::string beatUnitMessage = "Beat unit must be one of [1, 2, 4, 8, 16, 32].";
    // The first case breaks two rules, and the title must be the one reported. The tempo
    // 4294967416 is 2^32 + 120: cut down to 32 bits it would become 120 and pass, so the range has
    // to be checked on the full value. Blank means more than ASCII spaces, as the title of
    // no-break space, ideographic space and tab shows.
    const FailureCase cases[] = {
        // Song fields.
        {"empty title wins over a bad tempo", check(song([](auto &f) { f.title = "", f.startBpm = 500; })),
         "\"\"", "Song.title", "Song.title must not be empty."},
        {"title of spaces", check(song([](auto &f) { f.title = "   "; })), "\"   \"", "Song.title",
         "Song.title must not be empty."},
        {"title of no-break and ideographic spaces", check(song([](auto &f) { f.title = "\u00a0\u3000\t"; })),
         "\"\u00a0\u3000\\t\"", "Song.title", "Song.title must not be empty."},
        {"tempo beyond 32 bits does not wrap into range",
         check(song([](auto &f) { f.startBpm = 4294967416; })), "4294967416", "Song.startBpm",
         "Song.startBpm must be between 20 and 320."},
        {"tempo below range", check(song([](auto &f) { f.startBpm = 19; })), "19", "Song.startBpm",
         "Song.startBpm must be between 20 and 320."},
        {"beats per bar", check(song([](auto &f) { f.beatsPerBar = 33; })), "33", "Song.beatsPerBar",
         "Song.beatsPerBar must be between 1 and 32."},
        {"beat unit", check(song([](auto &f) { f.beatUnit = 3; })), "3", "Song.beatUnit", beatUnitMessage},
        {"negative count-in", check(song([](auto &f) { f.countInBars = -1; })), "-1", "Song.countInBars",
         "Song.countInBars must be greater than or equal to 0."},
        {"end bar", check(song([](auto &f) { f.endBar = 0; })), "0", "Song.endBar",
         "Song.endBar must be greater than or equal to 1."},
        // Tempo changes.
        {"tempo change past the end", check(song([](auto &f) { f.tempoChanges = {tempoChange(33)}; })), "33",
         "SongTempoChange.barIndex", "SongTempoChange.barIndex must be between 1 and 32."},
        {"tempo change bpm", check(song([](auto &f) { f.tempoChanges = {tempoChange(5, 321)}; })), "321",
         "SongTempoChange.bpm", "SongTempoChange.bpm must be between 20 and 320."},
        {"tempo change beats", check(song([](auto &f) { f.tempoChanges = {tempoChange(5, 100, 0)}; })), "0",
         "SongTempoChange.beatsPerBar", "SongTempoChange.beatsPerBar must be between 1 and 32."},
        {"tempo change unit", check(song([](auto &f) { f.tempoChanges = {tempoChange(5, 100, 4, 12)}; })),
         "12", "SongTempoChange.beatUnit", beatUnitMessage},
        // Loops.
        {"loop start", check(song([](auto &f) { f.loops = {loop("a", 0, 4)}; })), "0", "SongLoop.startBar",
         "SongLoop.startBar must be between 1 and 32."},
        {"loop end", check(song([](auto &f) { f.loops = {loop("a", 1, 33)}; })), "33", "SongLoop.endBar",
         "SongLoop.endBar must be between 1 and 32."},
        {"loop 5-3 is reversed, not overlapping", check(song([](auto &f) { f.loops = {loop("a", 5, 3)}; })),
         "5", "SongLoop.startBar", "SongLoop.startBar must be less than or equal to SongLoop.endBar."},
        {"loop repeat count", check(song([](auto &f) { f.loops = {loop("a", 1, 4, 0)}; })), "0",
         "SongLoop.repeatCount", "SongLoop.repeatCount must be greater than or equal to 1."},
        {"ending after a pass the loop never plays", check(song([](auto &f) {
             // Two repeats make three passes. The ending for pass 1 is fine and the one for pass 4
             // is reported, with 3 as the upper bound.
             f.loops = {loop("a", 1, 4, 2, {ending(1), ending(4)})};
         })),
         "4", "SongLoopAlternativeEnding.repeatPass",
         "SongLoopAlternativeEnding.repeatPass must be between 1 and 3."},
        {"two endings for one pass", check(song([](auto &f) {
             // Pass 2 is in range for both endings, so what fails is the pair, and the error names
             // no single value.
             f.loops = {loop("a", 1, 4, 2, {ending(2), ending(2)})};
         })),
         none, none, "SongLoopAlternativeEnding.repeatPass must be unique per loop."},
        {"ending length", check(song([](auto &f) {
             f.loops = {loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.lengthBars = 0; })})};
         })),
         "0", "SongLoopAlternativeEnding.lengthBars",
         "SongLoopAlternativeEnding.lengthBars must be greater than or equal to 1."},
        {"ending tempo change past the ending, whatever the song's end", check(song([](auto &f) {
             // Bar 3 would be valid in the 32-bar song. An ending's bars are bounded by its own
             // length of 2.
             f.loops = {loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.tempoChanges = {tempoChange(3)}; })})};
         })),
         "3", "SongLoopAlternativeEnding.tempoChanges.barIndex",
         "SongLoopAlternativeEnding.tempoChanges.barIndex must be between 1 and 2."},
        {"ending tempo change bpm", check(song([](auto &f) {
             // Bar 2 lies inside the ending, so the bar rule passes and the tempo rule is reached:
             // 10 is below 20.
             f.loops = {
                 loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.tempoChanges = {tempoChange(2, 10)}; })})};
         })),
         "10", "SongLoopAlternativeEnding.tempoChanges.bpm",
         "SongLoopAlternativeEnding.tempoChanges.bpm must be between 20 and 320."},
        {"ending tempo change unit", check(song([](auto &f) {
             // Bar, tempo and beats are valid here, which leaves the beat unit of 5 as the one
             // fault. The message is the one used for songs, without the field's path.
             f.loops = {loop("a", 1, 4, 1,
                             {ending(1, [](auto &e) { e.tempoChanges = {tempoChange(2, 100, 4, 5)}; })})};
         })),
         "5", "SongLoopAlternativeEnding.tempoChanges.beatUnit", beatUnitMessage},
        {"ending event bar", check(song([](auto &f) {
             // Bars start at 1 inside an ending as well, so 0 is just below the range.
             f.loops = {loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.songEvents = {event(0)}; })})};
         })),
         "0", "SongLoopAlternativeEnding.songEvents.barIndex",
         "SongLoopAlternativeEnding.songEvents.barIndex must be between 1 and 2."},
        {"ending event cue lead", check(song([](auto &f) {
             // The event has no cue, yet its lead of -1 is refused, under the ending's name rather
             // than the one used for song events.
             f.loops = {
                 loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.songEvents = {event(1, none, -1)}; })})};
         })),
         "-1", "SongLoopAlternativeEnding.songEvents.audioCueBarsBefore",
         "SongLoopAlternativeEnding.songEvents.audioCueBarsBefore must be greater than or equal to 0."},
        {"ending event cue keeps its own name", check(song([](auto &f) {
             // Bars and leads in an ending are reported with the ending's path, but a cue keeps
             // the name AudioCue wherever it is found, so the caller can't tell from the name
             // which event held it.
             f.loops = {loop("a", 1, 4, 1, {ending(1, [](auto &e) {
                                 e.songEvents = {
                                     event(1, cue(AudioCueType::voice, [](auto &c) { c.voiceText = " "; }))};
                             })})};
         })),
         "\" \"", "AudioCue.voiceText", "voice cues require voice text."},
        {"ending pattern bar", check(song([](auto &f) {
             // One accent is within any meter, so only the bar can be at fault: 3 in an ending of
             // 2 bars.
             f.loops = {loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.beatPatterns = {pattern(3, 1)}; })})};
         })),
         "3", "SongLoopAlternativeEnding.beatPatterns.barIndex",
         "SongLoopAlternativeEnding.beatPatterns.barIndex must be between 1 and 2."},
        {"loops sharing bar 8 overlap", check(song([](auto &f) {
             // Both ends belong to a loop, so 1-8 and 8-12 share a bar. The message lists them by
             // start bar although they are given the other way round. In the next case 8 bars x
             // 100000001 passes, 24 bars outside the loop and 2 of count-in make the reported
             // 800000034. The one after has no loop at all: 99999 + 2 = 100001, one over the
             // limit.
             f.loops = {loop("late", 8, 12), loop("early", 1, 8)};
         })),
         none, none, "Song loops must not overlap: early (1-8) and late (8-12)."},
        {"a repeat count typo unrolls too far",
         check(song([](auto &f) { f.loops = {loop("a", 1, 8, 100000000)}; })), "800000034", "Song.loops",
         "must unroll to at most 100000 playback bars"},
        {"count-in and bars beyond the playback limit", check(song([](auto &f) { f.endBar = 99999; })),
         "100001", "Song.loops", "must unroll to at most 100000 playback bars"},
        // Song events.
        {"event bar", check(song([](auto &f) { f.songEvents = {event(33)}; })), "33", "SongEvent.barIndex",
         "SongEvent.barIndex must be between 1 and 32."},
        {"event cue lead", check(song([](auto &f) { f.songEvents = {event(3, none, -2)}; })), "-2",
         "SongEvent.audioCueBarsBefore", "SongEvent.audioCueBarsBefore must be greater than or equal to 0."},
        {"event cue volume", check(song([](auto &f) {
             // A pulse cue needs no text or path, so the volume of 101 is its single fault.
             f.songEvents = {event(3, cue(AudioCueType::lowPulse, [](auto &c) { c.volumePercent = 101; }))};
         })),
         "101", "AudioCue.volumePercent", "AudioCue.volumePercent must be between 0 and 100."},
        {"voice cue without text",
         check(song([](auto &f) { f.songEvents = {event(3, cue(AudioCueType::voice))}; })), "null",
         "AudioCue.voiceText", "voice cues require voice text."},
        {"custom file cue with a blank path", check(song([](auto &f) {
             // An em space alone counts as blank, and the error shows it unescaped, unlike the tab
             // in the title case.
             f.songEvents = {
                 event(3, cue(AudioCueType::customFile, [](auto &c) { c.customFilePath = "\u2003"; }))};
         })),
         "\"\u2003\"", "AudioCue.customFilePath", "custom file cues require a file path."},
        // Beat patterns.
        {"pattern bar", check(song([](auto &f) { f.beatPatterns = {pattern(0, 1)}; })), "0",
         "SongBarBeatPattern.barIndex", "SongBarBeatPattern.barIndex must be between 1 and 32."},
        {"pattern pass", check(song([](auto &f) { f.beatPatterns = {pattern(2, 1, 0)}; })), "0",
         "SongBarBeatPattern.repeatPass",
         "SongBarBeatPattern.repeatPass must be greater than or equal to 1."},
        {"five accents the bar before a change to five beats", check(song([](auto &f) {
             // The change takes effect on bar 9, so bar 8 still has the song's four beats and a
             // pattern of five accents is one too many there.
             f.tempoChanges = {tempoChange(9, 100, 5)};
             f.beatPatterns = {pattern(8, 5)};
         })),
         "5", "SongBarBeatPattern.accents",
         "SongBarBeatPattern.accents must not exceed beats per bar at bar 8."},
        {"of two changes at one bar the later one sets the meter", check(song([](auto &f) {
             // In list order the meter goes to five beats and then to three, and the later entry
             // holds from bar 9 on. Four accents on bar 12 would fit the first change but not the
             // second.
             f.tempoChanges = {tempoChange(9, 100, 5), tempoChange(9, 100, 3)};
             f.beatPatterns = {pattern(12, 4)};
         })),
         "4", "SongBarBeatPattern.accents",
         "SongBarBeatPattern.accents must not exceed beats per bar at bar 12."},
        {"an ending's change to six beats does not raise the song's bound", check(song([](auto &f) {
             // In playback an ending's meter carries on into the bars after the loop, but patterns
             // are measured against the song's own changes. The ending's six beats therefore do
             // not count for bar 5.
             f.loops = {
                 loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.tempoChanges = {tempoChange(1, 100, 6)}; })})};
             // Bar 5 is the first after the loop. Its bound is the song's four beats, so six
             // accents are refused.
             f.beatPatterns = {pattern(5, 6)};
         })),
         "6", "SongBarBeatPattern.accents",
         "SongBarBeatPattern.accents must not exceed beats per bar at bar 5."},
        // Linked audio.
        {"linked audio path",
         check(song([](auto &f) { f.linkedAudio = linkedAudio([](auto &l) { l.filePath = " "; }); })),
         "\" \"", "LinkedAudioFile.filePath", "Linked audio requires a file path."},
        {"linked audio name",
         check(song([](auto &f) { f.linkedAudio = linkedAudio([](auto &l) { l.displayName = ""; }); })),
         "\"\"", "LinkedAudioFile.displayName", "Linked audio requires a display name."},
        {"linked audio offset",
         check(song([](auto &f) { f.linkedAudio = linkedAudio([](auto &l) { l.offsetMillis = -1; }); })),
         "-1", "LinkedAudioFile.offsetMilliseconds",
         "LinkedAudioFile.offsetMilliseconds must be greater than or equal to 0."},
        {"linked audio volume",
         check(song([](auto &f) { f.linkedAudio = linkedAudio([](auto &l) { l.volumePercent = 101; }); })),
         "101", "LinkedAudioFile.volumePercent", "LinkedAudioFile.volumePercent must be between 0 and 100."},
        // Setlists.
        {"setlist title of spaces", check(setlist({}, "  ")), "\"  \"", "Setlist.title",
         "Setlist.title must contain at least 1 non-whitespace character."},
        {"count-in step of 0 bars", check(setlist({step(SetlistTransitionStepType::countInBars, 0)})), "0",
         "SetlistTransitionStep.value", "count-in bars must be at least 1."},
        {"negative pause", check(setlist({step(SetlistTransitionStepType::pauseTimer, -1)})), "-1",
         "SetlistTransitionStep.value", "pause timer must not be negative."},
        {"audio step without a cue", check(setlist({step(SetlistTransitionStepType::audio, 0)})),
         "\"step-7\"", "SetlistTransitionStep.audioCue", "audio transition steps require an audio cue."},
        {"count-in step with a cue",
         check(setlist({step(SetlistTransitionStepType::countInBars, 2, cue(AudioCueType::midPulse))})),
         "\"step-7\"", "SetlistTransitionStep.audioCue",
         "Only audio transition steps may define an audio cue."},
        {"manual step with a cue",
         check(setlist({step(SetlistTransitionStepType::manual, 0, cue(AudioCueType::midPulse))})),
         "\"step-7\"", "SetlistTransitionStep.audioCue",
         "Only audio transition steps may define an audio cue."},
        {"audio step cue volume",
         check(setlist({step(SetlistTransitionStepType::audio, 0,
                             cue(AudioCueType::highPulse, [](auto &c) { c.volumePercent = -1; }))})),
         "-1", "AudioCue.volumePercent", "AudioCue.volumePercent must be between 0 and 100."},
        {"audio step custom file without a path",
         check(setlist({step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::customFile))})), "null",
         "AudioCue.customFilePath", "custom file cues require a file path."},
        // Presets.
        {"preset name", check(preset([](auto &f) { f.name = "\u00a0"; })), "\"\u00a0\"",
         "MetronomePreset.name", "Preset name must not be empty."},
        {"preset bpm", check(preset([](auto &f) { f.bpm = 4294967416; })), "4294967416",
         "MetronomePreset.bpm", "MetronomePreset.bpm must be between 20 and 320."},
        {"preset beats", check(preset([](auto &f) { f.beatsPerBar = 0; })), "0",
         "MetronomePreset.beatsPerBar", "MetronomePreset.beatsPerBar must be between 1 and 32."},
        {"preset unit", check(preset([](auto &f) { f.beatUnit = 64; })), "64", "MetronomePreset.beatUnit",
         beatUnitMessage},
        {"preset volume", check(preset([](auto &f) { f.masterVolumePercent = 101; })), "101",
         "MetronomePreset.masterVolumePercent",
         "MetronomePreset.masterVolumePercent must be between 0 and 100."},
        {"four accents in three beats",
         check(preset([](auto &f) { f.accentPattern.push_back(AccentLevel::low); })), "4",
         "MetronomePreset.accentPattern", "Accent pattern must not exceed beats per bar."},
        {"zero interval fails with the step off",
         check(preset([](auto &f) { f.intervalSettings = interval(0s, none); })), "0:00:00.000000",
         "IntervalSettings.interval", "Interval duration must be greater than zero."},
        {"bpm step of 0 when stepping",
         check(preset([](auto &f) { f.intervalSettings = interval(30s, none, true, 0); })), "0",
         "IntervalSettings.bpmStep", "IntervalSettings.bpmStep must be greater than or equal to 1."},
        {"zero max duration", check(preset([](auto &f) { f.intervalSettings = interval(30s, 0s); })),
         "0:00:00.000000", "IntervalSettings.maxDuration", "Max duration must be greater than zero."},
        {"max duration shorter than the interval",
         check(preset([](auto &f) { f.intervalSettings = interval(60s, 59s); })), "0:00:59.000000",
         "IntervalSettings.maxDuration",
         "Max duration must be greater than or equal to the interval duration."},
        {"negative interval", check(preset([](auto &f) { f.intervalSettings = interval(-90500ms, none); })),
         "-0:01:30.500000", "IntervalSettings.interval", "Interval duration must be greater than zero."},
    };
    for (const auto &c : cases) {
        // One case at a time is guarded, so a failure is recorded with its label and the loop goes
        // on to the next.
        try {
            c.validate();
            ADD_FAILURE() << c.label << ": passed";
        } catch (const InvalidArgumentError &error) {
            // The three parts are compared separately, so a mismatch shows which of them differs.
            EXPECT_EQ(error.valueText(), c.value) << c.label;
            EXPECT_EQ(error.name(), c.name) << c.label;
            EXPECT_EQ(error.message(), c.message) << c.label;
        }
    }
}

// Many of these are the other side of a failing case: a maximum duration equal to the interval, a
// pause of 0, a single count-in bar. Others show that a value is ignored where it has no use, such
// as -5 on a manual step or a BPM step of -3 while stepping is off.
TEST(WriteValidatorsTest, ValidRecordsPass) {
    // A passing case has no error to compare, so a label and the call are enough.
    const struct {
        const char *label;
        std::function<void()> validate;
    } cases[] = {
        {"plain song", check(song())},
        {"loops 9-12 and 1-8 in that order", check(song([](auto &f) {
             // Loops that touch without sharing a bar are allowed: 8 ends one and 9 starts the
             // other. The later one is listed first, so neighbours in the list are not neighbours
             // in time.
             f.loops = {loop("b", 9, 12), loop("a", 1, 8)};
         }))},
        {"endings for every pass of a twice-repeated loop", check(song([](auto &f) {
             // Passes 1 to 3 have one ending each, in mixed order. This is the full set that two
             // repeats allow.
             f.loops = {loop("a", 1, 4, 2, {ending(3), ending(1), ending(2)})};
         }))},
        {"ending patterns keep any pass and accent count", check(song([](auto &f) {
             // Nine accents in a four-beat bar and a pass of 0 would both be refused in the song's
             // own patterns. For a pattern in an ending, neither stands in the way.
             f.loops = {
                 loop("a", 1, 4, 1, {ending(1, [](auto &e) { e.beatPatterns = {pattern(2, 9, 0)}; })})};
         }))},
        {"five accents from a change to five beats on", check(song([](auto &f) {
             // The changes are listed with bar 20 first, so the meter must be found by bar. Bars 9
             // and 19 have five beats and take five accents; bars 4 and 5 still have four. No
             // accents at all is valid, and so is a pattern for pass 2 in a song without loops.
             f.tempoChanges = {tempoChange(20, 100, 3), tempoChange(9, 100, 5)};
             f.beatPatterns = {pattern(9, 5), pattern(19, 5), pattern(4, 0), pattern(5, 2, 2)};
         }))},
        {"of two changes at one bar the later one sets the meter", check(song([](auto &f) {
             // The failing case with the same two-changes rule turned round: three beats, then
             // five. The later entry sets five, so five accents fit on bar 12.
             f.tempoChanges = {tempoChange(9, 100, 3), tempoChange(9, 100, 5)};
             f.beatPatterns = {pattern(12, 5)};
         }))},
        {"cues that need nothing beyond their volume", check(song([](auto &f) {
             // A lead of 3 from bar 1 reaches back past the 2 count-in bars and still passes, as
             // leads have no upper bound here. Voice text may have spaces around it as long as it
             // is not blank. The song after this one has 99998 bars, which with 2 of count-in is
             // exactly the limit of 100000.
             f.songEvents = {
                 event(1, cue(AudioCueType::intervalSignal), 3),
                 event(2, cue(AudioCueType::customFile, [](auto &c) { c.customFilePath = "/a.wav"; })),
                 event(3, cue(AudioCueType::voice, [](auto &c) { c.voiceText = " go "; }))};
         }))},
        {"exactly the playback limit", check(song([](auto &f) { f.endBar = 99998; }))},
        {"linked audio", check(song([](auto &f) { f.linkedAudio = linkedAudio(); }))},
        {"steps of every kind",
         check(setlist({step(SetlistTransitionStepType::countInBars, 1),
                        step(SetlistTransitionStepType::pauseTimer, 0),
                        step(SetlistTransitionStepType::manual, -5),
                        step(SetlistTransitionStepType::audio, 3, cue(AudioCueType::maxSignal))}))},
        {"setlist without items",
         check(Setlist({.id = "s", .title = "x", .createdAt = DateTime{}, .items = {}}))},
        {"preset without interval training", check(preset())},
        {"max duration equal to the interval",
         check(preset([](auto &f) { f.intervalSettings = interval(60s, 60s, true, 1); }))},
        {"bpm step unchecked while stepping is off",
         check(preset([](auto &f) { f.intervalSettings = interval(60s, none, false, -3); }))},
    };
    for (const auto &c : cases) {
        try {
            c.validate();
        } catch (const std::exception &error) {
            // Catches more than the validators' own error type, so an unexpected exception is also
            // reported under its case's label.
            ADD_FAILURE() << c.label << ": " << errorText(error);
        }
    }
}

}  // namespace
}  // namespace zentrik
