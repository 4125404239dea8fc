/*
 * Checks the models behind the song editor's dialogs without any UI: texts go in through setters,
 * and save gives a finished record or nothing. The sections lead from the shared whole-number
 * check through tempo change, beat pattern and song event to the loop dialog, whose endings hold
 * records like those the earlier dialogs produce. Adding is modelled by an empty optional and
 * editing by a stored record, which keeps its id. Rules with many cases are tables of
 * parameterized tests.
 */
#include "core/domain/song.h"
#include "core/timing/song_fixtures.h"
#include "features/song_dialogs/beat_pattern_dialog_model.h"
#include "features/song_dialogs/loop_dialog_model.h"
#include "features/song_dialogs/song_event_dialog_model.h"
#include "features/song_dialogs/tempo_change_dialog_model.h"
#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/song_editor_texts.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace zentrik {
namespace {

using enum AccentLevel;

// Makes predictable ids: new-1, new-2 and so on. The counter lives inside the lambda, so each
// generator made here starts a count of its own.
RecordIdGenerator countingIds() {
    return [next = 0]() mutable { return "new-" + std::to_string(++next); };
}

// --- The one whole-number check of every dialog's number fields ---

struct WholeNumberCase {
    std::optional<std::string> text;
    std::optional<std::int64_t> maximum;
    // Empty when the text is expected to pass.
    std::optional<std::string> error;
};

class WholeNumberCheckTest : public ::testing::TestWithParam<WholeNumberCase> {};

TEST_P(WholeNumberCheckTest, AnswersTheLabelledMessage) {
    const auto &c = GetParam();
    EXPECT_EQ(validateIntField(c.text, "Bar index", 1, c.maximum), c.error);
}

// Blanks around the number and a plus sign are accepted. "-0" is read as 0 and so fails the
// minimum, not the number check. The 25-digit text doesn't fit in 64 bits and counts as no number,
// while 9 is readable and gets the maximum's message. Without a maximum only the lower bound is
// checked.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberCheckTest,
    ::testing::Values(WholeNumberCase{"", 8, "Bar index must be a number"},
                      WholeNumberCase{std::nullopt, 8, "Bar index must be a number"},
                      WholeNumberCase{" 7 ", 8, std::nullopt}, WholeNumberCase{"+3", 8, std::nullopt},
                      WholeNumberCase{"-0", 8, "Bar index must be at least 1"},
                      WholeNumberCase{"x", 8, "Bar index must be a number"},
                      WholeNumberCase{"1e3", 8, "Bar index must be a number"},
                      WholeNumberCase{"0x10", 8, "Bar index must be a number"},
                      WholeNumberCase{"1234567890123456789012345", 8, "Bar index must be a number"},
                      WholeNumberCase{"0", 8, "Bar index must be at least 1"},
                      WholeNumberCase{"9", 8, "Bar index must be at most 8"},
                      WholeNumberCase{"8", 8, std::nullopt},
                      WholeNumberCase{"123456789", std::nullopt, std::nullopt}));

// --- Tempo change dialog and the common frame ---

TEST(TempoChangeDialogModelTest, AddingStartsEmptyAtTheInitialTempoAndRefusesAnEmptyBar) {
    TempoChangeDialogModel model(std::nullopt, {90, 3, 4}, 16);
    EXPECT_EQ(model.title(), "Add tempo change");
    EXPECT_EQ(model.barIndexText(), "");
    EXPECT_EQ(model.bpmText(), "90");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(TempoChangeDialogModel::barIndexField), "Bar index must be a number");
}

// Text and number are held apart: after "19" bpm() still gives 120, yet save judges the text and
// refuses it. Setting a number instead clamps it, so 400 becomes 320 and the text follows.
TEST(TempoChangeDialogModelTest, BpmTextOutsideTheRangeKeepsTheTempoAndIsRefused) {
    TempoChangeDialogModel model(std::nullopt, {120, 4, 4}, 16);
    model.setBarIndexText("2");
    model.setBpmText("19");
    EXPECT_EQ(model.bpm(), 120);
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(TempoChangeDialogModel::bpmField), "BPM must be at least 20");
    model.setBpmText("321");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(TempoChangeDialogModel::bpmField), "BPM must be at most 320");
    model.setBpm(400);
    EXPECT_EQ(model.bpmText(), "320");
}

// Without a generator passed in, ids are random UUIDs. An added change gets its id at save, so
// saving twice gives two records with different ids, while the edited one stays "kept" and only
// goes from 5/8 to 5/4.
TEST(TempoChangeDialogModelTest, EditingKeepsTheIdAndAddingMakesANewV4IdOnEverySave) {
    TempoChangeDialogModel editing(SongTempoChange({"kept", 3, 100, 5, 8}), {120, 4, 4}, 16);
    EXPECT_EQ(editing.title(), "Edit tempo change");
    EXPECT_EQ(editing.bpm(), 100);
    editing.setBeatUnit(4);
    EXPECT_EQ(editing.save(), SongTempoChange({"kept", 3, 100, 5, 4}));

    TempoChangeDialogModel adding(std::nullopt, {120, 4, 4}, 16);
    adding.setBarIndexText(" 4 ");
    const auto first = adding.save();
    const auto second = adding.save();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(first->id())).version(), QUuid::Random);
    EXPECT_EQ(first->barIndex(), 4);
}

// --- Beat pattern dialog ---

struct ResizeCase {
    std::vector<AccentLevel> accents;
    std::int64_t count;
    std::vector<AccentLevel> expected;
};

class ResizeAccentsTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeAccentsTest, CutsOrPads) {
    EXPECT_EQ(resizeAccents(GetParam().accents, GetParam().count), GetParam().expected);
}

// A count below 1 drops the given accents and gives the one-beat default, so {low, mute} becomes
// {high}, while a count of 1 keeps the leading low. Padding adds normal accents, and an empty list
// is filled with the defaults, high first.
INSTANTIATE_TEST_SUITE_P(Table, ResizeAccentsTest,
                         ::testing::Values(ResizeCase{{low, mute}, 0, {high}},
                                           ResizeCase{{low, mute}, -3, {high}},
                                           ResizeCase{{low, mute}, 2, {low, mute}},
                                           ResizeCase{{low, mute, normal}, 1, {low}},
                                           ResizeCase{{low}, 3, {low, normal, normal}},
                                           ResizeCase{{}, 3, {high, normal, normal}}));

// The cycle runs high, normal, low, mute and back to high. Only beat index 1 is cycled, so index 0
// stays normal throughout.
TEST(BeatPatternAccentsTest, DefaultsAndCycle) {
    EXPECT_EQ(defaultAccents(4), (std::vector{high, normal, normal, normal}));
    EXPECT_EQ(defaultAccents(1), std::vector{high});
    EXPECT_EQ(defaultAccents(0), std::vector{high});
    std::vector accents{normal, high};
    const std::vector<AccentLevel> steps[] = {
        {normal, normal}, {normal, low}, {normal, mute}, {normal, high}};
    for (const auto &expected : steps) {
        accents = cycleAccent(accents, 1);
        EXPECT_EQ(accents, expected);
    }
    EXPECT_EQ(accentShortLabel(mute), "M");
}

TEST(BeatPatternDialogModelTest, BarChangesResizeToThatBarsMeterKeepingLeadingAccents) {
    const BeatsPerBarAtBar meter = [](std::int64_t bar) -> std::int64_t {
        return bar == 3 ? 3 : bar == 6 ? 6 : 4;
    };
    BeatPatternDialogModel model(std::nullopt, 8, meter);
    EXPECT_EQ(model.accents(), (std::vector{high, normal, normal, normal}));
    // Turns the second accent from normal to low so that the resizes can be followed: bar 3 cuts
    // the list to three, bar 6 pads it to six with normal accents, and empty text returns to four
    // beats. The low accent survives each step.
    model.cycleAccentAt(1);
    model.setBarIndexText("3");
    EXPECT_EQ(model.accents(), (std::vector{high, low, normal}));
    model.setBarIndexText("6");
    EXPECT_EQ(model.accents(), (std::vector{high, low, normal, normal, normal, normal}));
    model.setBarIndexText("");
    EXPECT_EQ(model.accents(), (std::vector{high, low, normal, normal}));
}

// Blanks mean that no pass is given and save as an empty optional, but other text must be a whole
// number of at least 1, so 0 and x are refused rather than taken as blank.
TEST(BeatPatternDialogModelTest, RepeatPassIsOptionalAndChecked) {
    BeatPatternDialogModel model(std::nullopt, 8, [](std::int64_t) { return 2; });
    model.setBarIndexText("2");
    model.setRepeatPassText("  ");
    const auto everyPass = model.save(countingIds());
    ASSERT_TRUE(everyPass);
    EXPECT_EQ(everyPass->repeatPass(), std::nullopt);
    model.setRepeatPassText("0");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(BeatPatternDialogModel::repeatPassField),
              "Repeat pass must be at least 1");
    model.setRepeatPassText("x");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(BeatPatternDialogModel::repeatPassField),
              "Repeat pass must be a number");
    model.setRepeatPassText("2");
    EXPECT_EQ(model.save(countingIds())->repeatPass(), 2);
}

// Resizing happens when the bar text changes, not when the dialog opens: the stored pattern keeps
// its two accents though the meter answers 7, and an untouched save gives back an equal record.
TEST(BeatPatternDialogModelTest, EditingKeepsIdAndStoredAccentsWhateverTheMeter) {
    const SongBarBeatPattern stored({"p", 2, {low, low}, Subdivision::three, 1});
    BeatPatternDialogModel model(stored, 8, [](std::int64_t) { return 7; });
    EXPECT_EQ(model.title(), "Edit beat pattern");
    EXPECT_EQ(model.save(), stored);
}

// --- Song event dialog's values ---

AudioCue fileCue(std::string path, std::int64_t volume) {
    return AudioCue({.type = AudioCueType::customFile,
                     .customFilePath = std::move(path),
                     .customFileDisplayName = "a.wav",
                     .volumePercent = volume});
}

TEST(SongEventDialogModelTest, AddingStartsWithoutCueAndZeroBarsBefore) {
    SongEventDialogModel model(std::nullopt, 8);
    EXPECT_EQ(model.barsBeforeText(), "0");
    model.setBarIndexText("2");
    model.setLabelText("  Chorus ");
    const auto event = model.save(countingIds());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->fields(), (SongEvent::Fields{"new-1", 2, "Chorus", std::nullopt, 0}));
}

// Bars before may be 0, unlike bar numbers, so -1 fails with a minimum of its own. The voice text
// is empty from the start but is checked only once the cue type is voice.
TEST(SongEventDialogModelTest, ChecksOnlyTheFieldsShown) {
    SongEventDialogModel model(std::nullopt, 8);
    model.setBarIndexText("1");
    model.setLabelText("   ");
    model.setBarsBeforeText("-1");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(SongEventDialogModel::labelField), "Label must not be empty");
    EXPECT_EQ(model.errors().errorOf(SongEventDialogModel::barsBeforeField),
              "Bars before must be at least 0");
    EXPECT_EQ(model.errors().errorOf(SongEventDialogModel::voiceTextField), "");
    model.setCueType(AudioCueType::voice);
    model.save();
    EXPECT_EQ(model.errors().errorOf(SongEventDialogModel::voiceTextField), "Voice text must not be empty");
}

// A missing file blocks saving without a message, so valid errors alone don't mean that save
// succeeded; isCustomFileMissing tells the reason.
TEST(SongEventDialogModelTest, CustomFileWithoutFileIsRefusedSilently) {
    SongEventDialogModel model(std::nullopt, 8);
    model.setBarIndexText("1");
    model.setLabelText("Intro");
    model.setCueType(AudioCueType::customFile);
    EXPECT_TRUE(model.isCustomFileMissing());
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_TRUE(model.errors().isValid());
}

// A cue takes only what its chosen type needs: the move to a pulse drops the voice text and
// identifier, while the volume of 70 carries over. With no type there is no cue, but the event
// keeps its 2 bars before.
TEST(BuildAudioCueTest, KeepsOnlyTheChosenTypesTextsAndTheVolume) {
    const SongEvent voiceEvent(
        {"e", 1, "Go",
         AudioCue(
             {.type = AudioCueType::voice, .voiceText = "go", .voiceIdentifier = "en", .volumePercent = 70}),
         2});
    SongEventDialogModel model(voiceEvent, 8);
    model.setCueType(AudioCueType::highPulse);
    EXPECT_EQ(model.buildAudioCue(), AudioCue({.type = AudioCueType::highPulse, .volumePercent = 70}));

    model.setCueType(std::nullopt);
    const auto none = model.save();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->audioCue(), std::nullopt);
    EXPECT_EQ(none->audioCueBarsBefore(), 2);
}

// The volume doesn't come from the file: a new cue begins at 100, and importing b.m4a into an
// edited cue changes the file's name but leaves 35.
TEST(BuildAudioCueTest, NewFileCueHasVolume100AndAnEditedOneKeepsItsVolume) {
    SongEventDialogModel adding(std::nullopt, 8);
    adding.setCueType(AudioCueType::customFile);
    adding.applyImportedFile(PickedLinkedAudioFile("/storage/b.m4a", "b.m4a"));
    EXPECT_EQ(adding.buildAudioCue()->volumePercent(), 100);
    EXPECT_EQ(adding.buildAudioCue()->customFilePath(), "/storage/b.m4a");

    SongEventDialogModel editing(SongEvent({"e", 1, "x", fileCue("/storage/a.wav", 35), 0}), 8);
    editing.applyImportedFile(PickedLinkedAudioFile("/storage/b.m4a", "b.m4a"));
    EXPECT_EQ(editing.buildAudioCue()->volumePercent(), 35);
    EXPECT_EQ(editing.buildAudioCue()->customFileDisplayName(), "b.m4a");
}

// --- Loop dialog and its alternative endings ---

SongLoopAlternativeEnding endingOf(std::string id, std::int64_t pass, std::int64_t length,
                                   std::vector<SongEvent> events = {}) {
    return SongLoopAlternativeEnding({std::move(id), pass, length, {}, std::move(events), {}});
}

// Lists the number and enabled state of pass 1 up to the pass count, so a comparison also checks
// how many drafts there are. A draft must exist for each of these passes, as the pointer is used
// unchecked.
std::vector<std::pair<std::int64_t, bool>> passes(const LoopDialogModel &model) {
    std::vector<std::pair<std::int64_t, bool>> result;
    for (std::int64_t pass = 1; pass <= model.passCount(); ++pass)
        result.emplace_back(model.draftForPass(pass)->pass, model.draftForPass(pass)->enabled);
    return result;
}

// The repeat count counts plays after the first, so 2 gives three passes with one draft each.
// Drafts exist even while switched off, with a length of 1 ready.
TEST(LoopDialogModelTest, NewLoopHasRepeatCountTwoAndThreeDisabledEndings) {
    LoopDialogModel model(testing::plainSong(16, 120), std::nullopt, 16, countingIds());
    EXPECT_EQ(model.title(), "Add loop");
    EXPECT_EQ(model.repeatCountText(), "2");
    EXPECT_EQ(passes(model),
              (std::vector<std::pair<std::int64_t, bool>>{{1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(model.draftForPass(1)->lengthText, "1");
}

// Repeat count 1 leaves passes 1 and 2. Of the two stored endings for pass 2 the first, a, wins,
// and the ending for pass 7 is dropped as there is no such pass.
TEST(LoopDialogModelTest, StoredEndingsBecomeDraftsOfTheirPasses) {
    const SongLoop stored({"l", 2, 4, 1, {endingOf("a", 2, 3), endingOf("b", 2, 5), endingOf("c", 7, 1)}});
    LoopDialogModel model(testing::plainSong(16, 120), stored, 16, countingIds());
    EXPECT_EQ(passes(model), (std::vector<std::pair<std::int64_t, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(model.draftForPass(2)->id, "a");
    EXPECT_EQ(model.draftForPass(2)->lengthText, "3");
}

// The two bars are compared only when both can be read: 8 to 4 is an error at the end bar, and
// clearing the start bar removes that message. A loop of one bar, 4 to 4, is allowed. Its id is
// new-1, since the refused saves used up no id.
TEST(LoopDialogModelTest, StartAndEndBarChecks) {
    LoopDialogModel model(testing::plainSong(16, 120), std::nullopt, 16, countingIds());
    model.setStartBarText("8");
    model.setEndBarText("4");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(LoopDialogModel::endBarField),
              "End bar must be greater than or equal to start bar");
    model.setStartBarText("");
    model.save();
    EXPECT_EQ(model.errors().errorOf(LoopDialogModel::startBarField), "Start bar must be a number");
    EXPECT_EQ(model.errors().errorOf(LoopDialogModel::endBarField), "");
    model.setStartBarText("4");
    const auto saved = model.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->loop.fields(), (SongLoop::Fields{"new-1", 4, 4, 2, {}}));
}

TEST(LoopDialogModelTest, DraftsFollowTheRepeatCount) {
    LoopDialogModel model(testing::plainSong(16, 120), std::nullopt, 16, countingIds());
    model.updateAlternativeEndingEnabled(1, true);
    model.updateAlternativeEndingLength(1, " 02 ");
    model.putAlternativeEndingTempoChange(1, SongTempoChange({"t", 1, 90, 3, 4}));
    // Three repeats make four passes, so ending 4 can be switched on before the count falls to 1
    // and cuts it off.
    model.setRepeatCountText("3");
    model.updateAlternativeEndingEnabled(4, true);
    model.updateAlternativeEndingEnabled(2, true);
    model.updateAlternativeEndingLength(2, "");
    model.setRepeatCountText("1");
    // Pass 4's ending is gone; pass 1 keeps its entries and its length as a number.
    EXPECT_EQ(passes(model), (std::vector<std::pair<std::int64_t, bool>>{{1, true}, {2, true}}));
    // A count change writes a readable length back as a plain number, so " 02 " becomes 2; the
    // empty text of pass 2 can't be read and stays as typed.
    EXPECT_EQ(model.draftForPass(1)->lengthText, "2");
    EXPECT_EQ(model.draftForPass(1)->tempoChanges.size(), 1U);
    EXPECT_EQ(model.draftForPass(2)->lengthText, "");

    // Off, a count change, on again: a fresh ending.
    model.updateAlternativeEndingEnabled(1, false);
    // The count is the same as before, but setting it still rebuilds the drafts, and one that is
    // off loses its length and entries.
    model.setRepeatCountText("1");
    model.updateAlternativeEndingEnabled(1, true);
    EXPECT_EQ(model.draftForPass(1)->lengthText, "1");
    EXPECT_TRUE(model.draftForPass(1)->tempoChanges.empty());

    model.setStartBarText("1");
    model.setEndBarText("2");
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf("songLoopAlternativeEndingLength-2"), "Ending bars must be a number");

    model.setRepeatCountText("");
    EXPECT_EQ(model.passCount(), 2);
    model.save();
    EXPECT_EQ(model.errors().errorOf(LoopDialogModel::repeatCountField), "Repeat count must be a number");
}

// Passes are repeats plus one and may not exceed maxPlaybackBars. A count above 99999 leaves the
// default three drafts, so a huge number builds no huge list. The 14-digit text still fits in 64
// bits, so save answers with the maximum and not with "must be a number".
TEST(LoopDialogModelTest, RepeatCountIsCappedSoThatTheSongCanStillUnroll) {
    LoopDialogModel model(testing::plainSong(16, 120), std::nullopt, 16, countingIds());
    model.setStartBarText("1");
    model.setEndBarText("1");
    model.setRepeatCountText("100000");
    EXPECT_EQ(model.passCount(), 3);
    model.setRepeatCountText("99999999999999");
    EXPECT_EQ(model.passCount(), 3);
    EXPECT_EQ(model.save(), std::nullopt);
    EXPECT_EQ(model.errors().errorOf(LoopDialogModel::repeatCountField),
              "Repeat count must be at most 99999");
    model.setRepeatCountText("99999");
    EXPECT_EQ(model.passCount(), maxPlaybackBars);
    const auto saved = model.save();
    ASSERT_TRUE(saved);
    // A one-bar song with the saved loop on that bar plays one first pass and 99999 repeats,
    // 100000 bars in all, which is exactly the limit.
    Song song = testing::plainSong(1, 120);
    song = Song([&] {
        auto fields = song.fields();
        fields.loops = {saved->loop};
        return fields;
    }());
    EXPECT_EQ(countPlaybackBars(song), maxPlaybackBars);
}

// The new ending of pass 1 comes ahead of the stored one, because endings are saved in pass order.
// "+2" is stored as the number 2, and the untouched ending comes back equal, id included.
TEST(LoopDialogModelTest, SavedEndingsAreTheEnabledDraftsWithTheirNumbers) {
    const SongLoop stored({"l", 2, 4, 1, {endingOf("a", 2, 3)}});
    LoopDialogModel model(testing::plainSong(16, 120), stored, 16, countingIds());
    model.updateAlternativeEndingEnabled(1, true);
    model.updateAlternativeEndingLength(1, "+2");
    const auto saved = model.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->loop.id(), "l");
    ASSERT_EQ(saved->loop.alternativeEndings().size(), 2U);
    EXPECT_EQ(saved->loop.alternativeEndings()[0].repeatPass(), 1);
    EXPECT_EQ(saved->loop.alternativeEndings()[0].lengthBars(), 2);
    EXPECT_EQ(saved->loop.alternativeEndings()[1], endingOf("a", 2, 3));
}

// Putting an entry with a known id replaces it, so b moves from bar 3 to bar 0 and sorts before a,
// leaving two entries and not three. The put itself checks no bar range, and for pass 9, which
// doesn't exist, it does nothing.
TEST(LoopDialogModelTest, EntriesStaySortedAndDeleteAtOnce) {
    LoopDialogModel model(testing::plainSong(16, 120), std::nullopt, 16, countingIds());
    model.putAlternativeEndingTempoChange(2, SongTempoChange({"b", 3, 90, 4, 4}));
    model.putAlternativeEndingTempoChange(2, SongTempoChange({"a", 1, 90, 4, 4}));
    model.putAlternativeEndingTempoChange(2, SongTempoChange({"b", 0, 80, 4, 4}));
    ASSERT_EQ(model.draftForPass(2)->tempoChanges.size(), 2U);
    EXPECT_EQ(model.draftForPass(2)->tempoChanges[0].id(), "b");
    model.deleteAlternativeEndingTempoChange(2, "b");
    EXPECT_EQ(model.draftForPass(2)->tempoChanges.size(), 1U);
    model.putAlternativeEndingTempoChange(9, SongTempoChange({"x", 1, 90, 4, 4}));
    EXPECT_EQ(model.passCount(), 3);
}

TEST(LoopDialogModelTest, ReplacedEndingCueFilesAreHandedOverOnlyOnSave) {
    const SongEvent withFile({"e", 1, "x", fileCue("/storage/old.wav", 100), 0});
    const SongLoop stored({"l", 1, 2, 1, {endingOf("a", 1, 2, {withFile})}});
    LoopDialogModel model(testing::plainSong(16, 120), stored, 16, countingIds());
    // The pulse cue takes the place of the file cue in event e, so old.wav is noted as replaced.
    // Event f is new and replaces nothing, so its file isn't listed. The save result carries the
    // list along with the loop.
    model.putAlternativeEndingSongEvent(
        1, SongEvent({"e", 1, "x", AudioCue({.type = AudioCueType::lowPulse, .volumePercent = 100}), 0}));
    model.putAlternativeEndingSongEvent(1, SongEvent({"f", 1, "y", fileCue("/storage/new.wav", 100), 0}));
    EXPECT_EQ(model.replacedCueFiles(), std::vector<std::string>{"/storage/old.wav"});
    const auto saved = model.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->replacedCueFiles, std::vector<std::string>{"/storage/old.wav"});
}

struct EndingConfigCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char *name;
    std::int64_t songEndBar;
    std::vector<SongTempoChange> songChanges;
    std::string startBarText;
    std::string lengthText;
    std::vector<SongTempoChange> endingChanges;
    std::int64_t bar;
    TempoAndMeter expected;
};

class EndingConfigTest : public ::testing::TestWithParam<EndingConfigCase> {};

TEST_P(EndingConfigTest, TempoInForceAtTheEndingBar) {
    const auto &c = GetParam();
    LoopDialogModel model(testing::plainSong(c.songEndBar, 120, c.songChanges), std::nullopt, 16,
                          countingIds());
    model.setStartBarText(c.startBarText);
    model.updateAlternativeEndingEnabled(1, true);
    model.updateAlternativeEndingLength(1, c.lengthText);
    for (const auto &change : c.endingChanges) model.putAlternativeEndingTempoChange(1, change);
    EXPECT_EQ(model.alternativeEndingConfigAtBar(1, c.bar), c.expected);
}

// The values are id, bar, BPM, beats per bar and beat unit. This change belongs to the song; the
// next two belong to the ending and count from its own bar 1.
const SongTempoChange at5To90In3({"c", 5, 90, 3, 4});
const SongTempoChange endingAt1To140({"e1", 1, 140, 4, 4});
const SongTempoChange endingAt2To5({"e2", 2, 100, 5, 4});

// An ending begins with the song's tempo at the loop's start bar, then its own changes apply.
// Values out of range are clamped first: start bar 99 becomes 16 and finds 90 BPM; bar 9 of a
// one-bar ending becomes 1, before the change at bar 2, so 120 stays; length 0 counts as one bar,
// so bar 3 becomes 1 and finds 140. A song change at bar 5 has no effect when the song ends at bar
// 4.
INSTANTIATE_TEST_SUITE_P(
    Table, EndingConfigTest,
    ::testing::Values(
        EndingConfigCase{"SongTempoAtLoopStart", 16, {at5To90In3}, "5", "4", {}, 1, {90, 3, 4}},
        EndingConfigCase{
            "EndingChangeAtBarOne", 16, {at5To90In3}, "5", "4", {endingAt1To140}, 1, {140, 4, 4}},
        EndingConfigCase{
            "EndingChangeFromItsBar", 16, {at5To90In3}, "5", "4", {endingAt2To5}, 2, {100, 5, 4}},
        EndingConfigCase{"BeforeTheEndingChange", 16, {at5To90In3}, "5", "4", {endingAt2To5}, 1, {90, 3, 4}},
        EndingConfigCase{"StartBarNotANumberIsBarOne", 16, {at5To90In3}, "x", "4", {}, 1, {120, 4, 4}},
        EndingConfigCase{"StartBarBeyondTheSongIsClamped", 16, {at5To90In3}, "99", "4", {}, 1, {90, 3, 4}},
        EndingConfigCase{"BarBeyondTheLengthIsClamped", 16, {}, "1", "1", {endingAt2To5}, 9, {120, 4, 4}},
        EndingConfigCase{"SongEndBarZero", 0, {at5To90In3}, "5", "4", {}, 1, {120, 4, 4}},
        EndingConfigCase{"EndingBarsZero", 16, {}, "1", "0", {endingAt1To140}, 3, {140, 4, 4}},
        EndingConfigCase{"EndingBarsNegative", 16, {}, "1", "-5", {}, -2, {120, 4, 4}},
        EndingConfigCase{"SongChangeOutsideTheMap", 4, {at5To90In3}, "2", "4", {}, 1, {120, 4, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

// A length that is empty or 0 still gives 1, so an entry dialog opened meanwhile has one bar it
// can accept.
TEST(LoopDialogModelTest, EndingLengthGivesTheSubDialogsHighestBar) {
    LoopDialogModel model(testing::plainSong(16, 120), std::nullopt, 16, countingIds());
    model.updateAlternativeEndingLength(1, "4");
    EXPECT_EQ(model.maximumAlternativeEndingLength(1), 4);
    model.updateAlternativeEndingLength(1, "");
    EXPECT_EQ(model.maximumAlternativeEndingLength(1), 1);
    model.updateAlternativeEndingLength(1, "0");
    EXPECT_EQ(model.maximumAlternativeEndingLength(1), 1);
}

}  // namespace
}  // namespace zentrik
