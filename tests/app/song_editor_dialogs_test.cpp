// The song editor's record dialogs opened for an editor form over the real
// song repository on a database file and the real file storage: what a Save,
// a Cancel and a late result do to the form's working lists and the stored
// song.

#include "app/song_editor_dialogs.h"

#include "songs_test_support.h"
#include "support/fake_audio_engine.h"
#include "support/fake_linked_audio_files.h"

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

class SongEditorDialogsTest : public SongsFeatureTest {
protected:
    // Each test starts with this plain song in the database; storing again under the same id
    // replaces it.
    SongEditorDialogsTest() { store(plainSong("song", at(1700000000), "Plain")); }

    // Opens the editor on the stored song and lets its opening save pass.
    std::unique_ptr<SongEditorForm> openStored() {
        auto form = openEditor(*stored("song"));
        // Opening alone causes a save after the auto-save pause. Letting 500 ms pass here means
        // that a later write comes from the test's own edit.
        elapse(500ms);
        return form;
    }

    FakeAudioEngine engine;
    FakeLinkedAudioPicker picker;
    FakeLinkedAudioImportService importer;
    int nextDialogId = 0;
    // The services are fetched through a callback and the ids are counted from 1, so the first new
    // record gets dialog-1. Both callbacks use the members declared above.
    SongEditorDialogs dialogs{[this] {
                                  return SongEventDialogController::Services{engine, picker, importer, 0.8};
                              },
                              [this] { return "dialog-" + std::to_string(++nextDialogId); }};
};

TEST_F(SongEditorDialogsTest, ASavedTempoChangeIsAddedThenEditedInPlaceAndAutoSaved) {
    auto form = openStored();
    auto *adding = dialogs.openTempoChange(form.get());
    ASSERT_NE(adding, nullptr);
    EXPECT_EQ(adding->bpm(), 100) << "a new change starts at the form's start tempo";
    adding->setBarIndexText("5");
    adding->setBpm(140);
    ASSERT_TRUE(adding->save());
    adding->close();

    ASSERT_EQ(form->draftSong().tempoChanges().size(), 1u);
    // The id comes from the counter, 5 and 140 from the dialog, and the two fours from values the
    // test left untouched.
    EXPECT_EQ(form->draftSong().tempoChanges()[0], SongTempoChange({"dialog-1", 5, 140, 4, 4}));
    EXPECT_TRUE(stored("song")->tempoChanges().empty()) << "only the auto-save writes";
    elapse(500ms);
    EXPECT_EQ(stored("song")->tempoChanges(), form->draftSong().tempoChanges());

    // Passing an id opens the existing record, so its save replaces the entry: the list still has
    // one element, with 90 in place of 140.
    auto *editing = dialogs.openTempoChange(form.get(), "dialog-1");
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->barIndexText(), "5");
    editing->setBpm(90);
    ASSERT_TRUE(editing->save());
    elapse(500ms);
    EXPECT_EQ(stored("song")->tempoChanges(), std::vector{SongTempoChange({"dialog-1", 5, 90, 4, 4})});
}

TEST_F(SongEditorDialogsTest, EachDialogAddsItsRecordAndCancelChangesNothing) {
    auto form = openStored();
    const Song before = form->draftSong();

    auto *cancelled = dialogs.openLoop(form.get());
    cancelled->setStartBarText("1");
    cancelled->setEndBarText("4");
    cancelled->close();
    EXPECT_FALSE(cancelled->save()) << "a closed dialog gives no result";
    EXPECT_EQ(form->draftSong(), before);

    auto *pattern = dialogs.openBeatPattern(form.get());
    pattern->setBarIndexText("2");
    ASSERT_TRUE(pattern->save());
    auto *event = dialogs.openSongEvent(form.get());
    event->setBarIndexText("3");
    event->setLabelText(" Chorus ");
    ASSERT_TRUE(event->save());
    auto *loop = dialogs.openLoop(form.get());
    loop->setStartBarText("1");
    loop->setEndBarText("4");
    ASSERT_TRUE(loop->save());
    auto *refused = dialogs.openTempoChange(form.get());
    EXPECT_FALSE(refused->save()) << "an empty bar index keeps the dialog open";

    const Song draft = form->draftSong();
    ASSERT_EQ(draft.beatPatterns().size(), 1u);
    EXPECT_EQ(draft.beatPatterns()[0].accents().size(), 4u) << "sized by the song's meter";
    ASSERT_EQ(draft.songEvents().size(), 1u);
    EXPECT_EQ(draft.songEvents()[0].label(), "Chorus");
    ASSERT_EQ(draft.loops().size(), 1u);
    // Never entered above: a new loop starts with a repeat count of 2.
    EXPECT_EQ(draft.loops()[0].repeatCount(), 2);
    EXPECT_TRUE(draft.tempoChanges().empty());
    elapse(500ms);
    EXPECT_EQ(stored("song")->loops(), draft.loops());
    EXPECT_EQ(stored("song")->songEvents(), draft.songEvents());
}

TEST_F(SongEditorDialogsTest, AnUnknownRecordOrAMissingFormOpensNothing) {
    auto form = openStored();
    EXPECT_EQ(dialogs.openTempoChange(form.get(), "missing"), nullptr);
    EXPECT_EQ(dialogs.openLoop(form.get(), "missing"), nullptr);
    EXPECT_EQ(dialogs.openSongEvent(nullptr), nullptr);
    // A form that was left counts as missing although the object still exists.
    form->leave();
    EXPECT_EQ(dialogs.openBeatPattern(form.get()), nullptr);
}

TEST_F(SongEditorDialogsTest, AResultArrivingAfterTheFormHasGoneIsDropped) {
    auto form = openStored();
    // Two dialogs for the two ways a form goes away: left but still alive, and destroyed. A dialog
    // therefore may not rely on the form being there when its result comes; save() succeeds for
    // the dialog and the result is dropped.
    auto *left = dialogs.openSongEvent(form.get());
    auto *gone = dialogs.openTempoChange(form.get());
    left->setBarIndexText("2");
    left->setLabelText("Late");
    gone->setBarIndexText("2");

    form->leave();
    ASSERT_TRUE(left->save());
    EXPECT_TRUE(form->draftSong().songEvents().empty());
    form.reset();
    ASSERT_TRUE(gone->save()) << "the dialog itself still works";
    settle();
    EXPECT_TRUE(stored("song")->songEvents().empty());
    EXPECT_TRUE(stored("song")->tempoChanges().empty());
}

TEST_F(SongEditorDialogsTest, ALoopsReplacedCueFileIsDeletedOnlyAfterTheNextSuccessfulSave) {
    const std::string cueFile = storedFile("ending.wav");
    const SongLoopAlternativeEnding ending(
        {"ending", 1, 2, {}, {SongEvent({"out", 1, "Out", customFileCue(cueFile), 0})}, {}});
    // Stored before the form opens, so that the cue file belongs to the saved song: the file may
    // go only once a song without it has been saved.
    store(stored("song")->copyWith({.loops = std::vector{SongLoop({"loop", 2, 4, 1, {ending}})}}));
    auto form = openStored();

    auto *loop = dialogs.openLoop(form.get(), "loop");
    ASSERT_NE(loop, nullptr);
    auto *event = loop->openSongEvent(1, "out");
    ASSERT_NE(event, nullptr);
    // The index passed here is one above the enum's value.
    event->setCueType(static_cast<int>(AudioCueType::highPulse) + 1);
    ASSERT_TRUE(event->save());
    // A blank title makes the form invalid and so blocks the auto-save. The loop still gets into
    // the draft and its old file onto the pending list, but the stored song keeps pointing to the
    // file until the title is valid again.
    form->setTitleText(" ");
    ASSERT_TRUE(loop->save());
    EXPECT_EQ(form->draftSong().loops()[0].id(), "loop") << "the edited loop keeps its id";
    EXPECT_EQ(form->pendingFileDeletions().paths(), std::vector{cueFile});

    elapse(500ms);
    EXPECT_TRUE(exists(cueFile)) << "kept while the form is invalid";
    form->setTitleText("Plain");
    elapse(500ms);
    EXPECT_FALSE(exists(cueFile));
    EXPECT_FALSE(
        stored("song")->loops()[0].alternativeEndings()[0].songEvents()[0].audioCue()->customFilePath());
}

}  // namespace
}  // namespace zentrik::testing
