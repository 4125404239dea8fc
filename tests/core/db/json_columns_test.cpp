/*
 * Pins the exact text that the JSON column encoders write and how the decoders read it back,
 * calling both as plain functions with no database. Encoder output is compared with literal text
 * before it is decoded again, so a change in key order or null handling shows even when the two
 * sides still agree with each other. Failures come in two kinds: FormatError when the text doesn't
 * parse or has the wrong shape, and InvalidArgumentError when a well-formed string names no enum
 * value. The failure tests run tables of small lambdas, so a new case needs only a new row.
 */
#include "core/db/json_columns.h"
#include "core/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentrik::db {
namespace {

// Four levels fix the stored name of each one, and the list order is kept both ways. A list
// without items is stored as an array without items, not as null.
TEST(JsonColumnsTest, AccentListsAreArraysOfNames) {
    EXPECT_EQ(
        encodeAccentLevels({AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::mute}),
        R"(["high","normal","low","mute"])");
    EXPECT_EQ(encodeAccentLevels({}), "[]");
    EXPECT_EQ(decodeAccentLevels("[]"), std::vector<AccentLevel>{});
    EXPECT_EQ(decodeAccentLevels(R"(["mute","high"])"),
              (std::vector<AccentLevel>{AccentLevel::mute, AccentLevel::high}));
}

TEST(JsonColumnsTest, EventsKeepAllTwelveKeysInOrder) {
    // Only three fields are set. The other nine keys must still be written, as null, so leaving
    // out null keys would change the stored text even though it might decode to the same event.
    const SongBeatmapEvent bare({.id = "e", .kind = SongBeatmapEventKind::songMarker, .label = "Intro"});
    const std::string text = encodeBeatmapEvents({bare});
    EXPECT_EQ(
        text,
        R"([{"id":"e","kind":"songMarker","label":"Intro","barLabel":null,"bpm":null,"beatsPerBar":null,)"
        R"("beatUnit":null,"loopStartBar":null,"loopEndBar":null,"loopIteration":null,)"
        R"("loopTotalIterations":null,"sourceBarIndex":null}])");
    EXPECT_EQ(decodeBeatmapEvents(text), std::vector<SongBeatmapEvent>{bare});

    // Every optional field has a value here, so one that the encoder or decoder dropped would
    // break the round trip. The bare event follows it in the list to show that values don't leak
    // from one item into the next.
    const SongBeatmapEvent full({.id = "l",
                                 .kind = SongBeatmapEventKind::loopStart,
                                 .label = "Loop",
                                 .barLabel = "5",
                                 .bpm = 120,
                                 .beatsPerBar = 4,
                                 .beatUnit = 4,
                                 .loopStartBar = 5,
                                 .loopEndBar = 8,
                                 .loopIteration = 1,
                                 .loopTotalIterations = 2,
                                 .sourceBarIndex = 5});
    EXPECT_EQ(decodeBeatmapEvents(encodeBeatmapEvents({full, bare})),
              (std::vector<SongBeatmapEvent>{full, bare}));
}

// The cue is nested as an object inside its trigger, and the fields it doesn't set are written as
// null rather than left out. The literal text fixes the key order of both levels.
TEST(JsonColumnsTest, CueTriggersCarryTheirCueWithANullBookmark) {
    const SongBeatmapAudioCueTrigger trigger(
        {.sourceEventId = "e",
         .sourceBarLabel = "9",
         .label = "Chorus",
         .audioCue = AudioCue({.type = AudioCueType::voice, .voiceText = "Chorus", .volumePercent = 80})});
    const std::string text = encodeAudioCueTriggers({trigger});
    EXPECT_EQ(
        text,
        R"([{"sourceEventId":"e","sourceBarLabel":"9","label":"Chorus","audioCue":{"type":"voice",)"
        R"("voiceText":"Chorus","voiceIdentifier":null,"customFilePath":null,"customFileDisplayName":null,)"
        R"("customFileBookmarkBase64":null,"volumePercent":80}}])");
    EXPECT_EQ(decodeAudioCueTriggers(text), std::vector<SongBeatmapAudioCueTrigger>{trigger});
}

TEST(JsonColumnsTest, TextsAreEscapedAsTheJsonLibraryEscapesThem) {
    // Rows stored by earlier versions hold the library's own escaping: the
    // same text must come out, or every open would rewrite them.
    for (const std::string &label :
         {std::string("Café \"Ünï\" \\ ☕"), std::string("tab\tnew\nline\x01\x1f\x7f"),
          std::string("bad \xff\xfe UTF-8"), std::string()}) {
        // The text goes into both id and label, so the two string fields are held to the same
        // escaping.
        const SongBeatmapEvent event({.id = label, .kind = SongBeatmapEventKind::songMarker, .label = label});
        // Parsing the encoder's own output supplies the right keys and nulls. Both strings are
        // then overwritten with the raw label, because invalid bytes have already been replaced in
        // the parsed copy; the library has to escape the original bytes itself for the comparison
        // to mean anything.
        nlohmann::ordered_json tree = nlohmann::ordered_json::parse(encodeBeatmapEvents({event}));
        tree[0]["id"] = label;
        tree[0]["label"] = label;
        EXPECT_EQ(encodeBeatmapEvents({event}),
                  tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
}

// An absent volume and a null one both read as 100. The second text also holds a bookmark, which
// is accepted and dropped: the result equals a cue built without one.
TEST(JsonColumnsTest, ACueWithoutVolumeOrBookmarkReadsWithVolume100) {
    for (const char *text :
         {R"([{"sourceEventId":"e","sourceBarLabel":"1","label":"x","audioCue":{"type":"lowPulse"}}])",
          R"([{"sourceEventId":"e","sourceBarLabel":"1","label":"x","audioCue":{"type":"lowPulse",)"
          R"("volumePercent":null,"customFileBookmarkBase64":"abc"}}])"}) {
        const auto triggers = decodeAudioCueTriggers(text);
        ASSERT_EQ(triggers.size(), 1u);
        EXPECT_EQ(triggers[0].audioCue(), AudioCue({.type = AudioCueType::lowPulse, .volumePercent = 100}));
    }
}

// One rejected input: name only labels the test output, and message must match the error's text in
// full.
struct BadJson {
    std::string name;
    std::function<void()> decode;
    std::string message;
};

TEST(JsonColumnsTest, MalformedJsonIsAFormatErrorWithAFixedMessage) {
    // Where several things are wrong, the expected message also fixes which check comes first. The
    // trigger cases without source, bar label or label carry a cue with no type, yet the trigger's
    // own key is reported. A bar of 1e2 equals 100 but is refused, since the parser reads an
    // exponent as a floating-point number.
    const std::vector<BadJson> cases{
        {"accents object", [] { decodeAccentLevels("{}"); }, "Accent pattern JSON must decode to a list."},
        {"accent number", [] { decodeAccentLevels("[1]"); }, "Accent pattern item must be a string."},
        {"events object", [] { decodeBeatmapEvents("{}"); }, "Beatmap events must decode to a list."},
        {"event number", [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loopEnd","label":"x"},3])"); },
         "Beatmap events item must decode to a map."},
        {"event without id", [] { decodeBeatmapEvents(R"([{"kind":"loopEnd","label":"x"}])"); },
         "Beatmap event id must be a string."},
        {"event kind number", [] { decodeBeatmapEvents(R"([{"id":"a","kind":1,"label":"x"}])"); },
         "Beatmap event kind must be a string."},
        {"event without label", [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loopEnd"}])"); },
         "Beatmap event label must be a string."},
        {"bar label number",
         [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loopEnd","label":"x","barLabel":5}])"); },
         "Nullable string must be a string."},
        {"fractional bpm",
         [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loopEnd","label":"x","bpm":120.5}])"); },
         "Nullable int must be an int."},
        {"exponent bar",
         [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loopEnd","label":"x","loopEndBar":1e2}])"); },
         "Nullable int must be an int."},
        {"text bpm", [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loopEnd","label":"x","bpm":"120"}])"); },
         "Nullable int must be an int."},
        {"triggers object", [] { decodeAudioCueTriggers("{}"); },
         "Beatmap cue triggers must decode to a list."},
        {"trigger string", [] { decodeAudioCueTriggers(R"(["x"])"); },
         "Beatmap cue triggers item must decode to a map."},
        {"trigger without source",
         [] { decodeAudioCueTriggers(R"([{"sourceBarLabel":"1","label":"x","audioCue":{}}])"); },
         "Beatmap cue trigger sourceEventId must be a string."},
        {"trigger without bar label",
         [] { decodeAudioCueTriggers(R"([{"sourceEventId":"e","label":"x","audioCue":{}}])"); },
         "Beatmap cue trigger sourceBarLabel must be a string."},
        {"trigger without label",
         [] { decodeAudioCueTriggers(R"([{"sourceEventId":"e","sourceBarLabel":"1","audioCue":{}}])"); },
         "Beatmap cue trigger label must be a string."},
        {"trigger without cue",
         [] { decodeAudioCueTriggers(R"([{"sourceEventId":"e","sourceBarLabel":"1","label":"x"}])"); },
         "Beatmap cue trigger audio cue must decode to a map."},
        {"cue without type",
         [] {
             // A map without keys passes the check that the cue is a map, so the failure comes
             // from the missing type inside it.
             decodeAudioCueTriggers(
                 R"([{"sourceEventId":"e","sourceBarLabel":"1","label":"x","audioCue":{}}])");
         },
         "AudioCue.type must be a string."},
    };
    for (const BadJson &c : cases) {
        try {
            // Only FormatError is caught, so another exception type leaves the loop and fails the
            // test. A decode that returns normally reaches the next line, which records the
            // failure and lets the remaining cases run.
            c.decode();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError &error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
    }
}

// Parser failures surface as the same type as shape errors, so callers need not know the JSON
// library's exceptions. Only the type is checked, not the wording.
TEST(JsonColumnsTest, TextThatIsNotJsonIsAFormatError) {
    EXPECT_THROW(decodeAccentLevels("[high"), FormatError);
    EXPECT_THROW(decodeBeatmapEvents(""), FormatError);
}

TEST(JsonColumnsTest, AnUnknownNameIsAnInvalidArgument) {
    // Names are matched exactly: "High" fails where "high" is a level, and "loop" is not taken as
    // short for loopStart or loopEnd. Each text has the right shape, so nothing but the name can
    // cause the error.
    const std::vector<std::function<void()>> decodes{
        [] { decodeAccentLevels(R"(["High"])"); },
        [] { decodeBeatmapEvents(R"([{"id":"a","kind":"loop","label":"x"}])"); },
        [] {
            decodeAudioCueTriggers(
                R"([{"sourceEventId":"e","sourceBarLabel":"1","label":"x","audioCue":{"type":"beep"}}])");
        },
    };
    for (const auto &decode : decodes) {
        try {
            decode();
            ADD_FAILURE() << "accepted";
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(error.message(), "No enum value with that name");
        }
    }
}

}  // namespace
}  // namespace zentrik::db
