// The song editor form against the real song repository over a database file,
// the real file storage in a temporary folder, and fake time.

#include "songs_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

class SongEditorFormTest : public SongsFeatureTest {
protected:
    const Song song = store(plainSong("song", at(1700000000), "Plain"));
};

TEST_F(SongEditorFormTest, OpeningWritesAndRebuildsOnceAfterTheDelayAndLeavingWritesAgain) {
    auto form = openEditor(song);
    elapse(499ms);
    EXPECT_TRUE(songs.writes().empty());
    elapse(1ms);
    ASSERT_EQ(songs.writes().size(), 1u);
    EXPECT_EQ(songs.rebuildCount(), 1u);
    EXPECT_EQ(songs.writes()[0], song);
    EXPECT_NO_THROW(runTask(databaseSongs.loadSongBeatmap("song")));

    form.reset();
    settle();
    EXPECT_EQ(songs.writes().size(), 2u);
    EXPECT_EQ(songs.rebuildCount(), 2u);
}

TEST_F(SongEditorFormTest, ABurstOfTypingIsOneWriteAfterTheLastKeystroke) {
    auto form = openEditor(song);
    elapse(500ms);
    for (const char *text : {"A", "Ab", "Abc "}) {
        form->setTitleText(text);
        elapse(300ms);
    }
    EXPECT_EQ(songs.writes().size(), 1u);
    elapse(200ms);
    ASSERT_EQ(songs.writes().size(), 2u);
    EXPECT_EQ(stored("song")->title(), "Abc");
}

TEST_F(SongEditorFormTest, AnInvalidFieldHoldsBackTheAutoSaveAndTheSaveOnLeavingChecksLess) {
    struct Case {
        std::string name;
        std::function<void(SongEditorForm &)> edit;
        QString SongEditorFormState::*errorField;
        QString error;
        // What leaving stores: none when nothing is written.
        std::optional<std::string> storedTitleAfterLeaving;
    };
    const std::vector<Case> cases{
        {"blank title", [](SongEditorForm &f) { f.setTitleText("   "); }, &SongEditorFormState::titleError,
         "Title must not be empty", std::nullopt},
        {"end bar 0",
         [](SongEditorForm &f) {
             f.setTitleText("Edited");
             f.setEndBarText("0");
         },
         &SongEditorFormState::endBarError, "End bar must be at least 1", std::nullopt},
        {"BPM 15",
         [](SongEditorForm &f) {
             f.setTitleText("Edited");
             f.setStartBpmText("15");
         },
         &SongEditorFormState::startBpmError, "BPM must be at least 20", "Edited"},
        {"count-in 0",
         [](SongEditorForm &f) {
             f.setTitleText("Edited");
             f.setCountInEnabled(true);
             f.setCountInBarsText("0");
         },
         &SongEditorFormState::countInBarsError, "Count-in bars must be at least 1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store(song);
        const std::size_t writesBefore = songs.writes().size();
        auto form = openEditor(song);
        c.edit(*form);
        EXPECT_EQ(form->state().*c.errorField, "") << "no error before a validation";
        elapse(500ms);
        EXPECT_EQ(songs.writes().size(), writesBefore);
        EXPECT_EQ(form->state().*c.errorField, c.error);

        form.reset();
        settle();
        if (c.storedTitleAfterLeaving) {
            ASSERT_EQ(songs.writes().size(), writesBefore + 1);
            EXPECT_EQ(stored("song")->title(), *c.storedTitleAfterLeaving);
            EXPECT_EQ(stored("song")->startBpm(), 100) << "the last valid tempo";
        } else {
            EXPECT_EQ(songs.writes().size(), writesBefore);
            EXPECT_EQ(stored("song")->title(), "Plain");
        }
    }
    // Only the end bar reaches the write validator on leaving, which rejects it.
    EXPECT_EQ(warnings("SongEditorForm", "Dispose auto-save failed."), 1u);
}

TEST_F(SongEditorFormTest, TheCountInSwitchRestoresTwoBarsOverTextThatIsNoCount) {
    auto form = openEditor(song);
    EXPECT_FALSE(form->state().countInEnabled);
    EXPECT_EQ(form->state().countInBarsText, "2");
    for (const auto &[typed, shown] :
         std::vector<std::pair<QString, QString>>{{"0", "2"}, {"x", "2"}, {"4", "4"}}) {
        form->setCountInEnabled(false);
        form->setCountInBarsText(typed);
        form->setCountInEnabled(true);
        EXPECT_EQ(form->state().countInBarsText, shown) << typed.toStdString();
    }
    elapse(500ms);
    EXPECT_EQ(stored("song")->countInBars(), 4);
}

TEST_F(SongEditorFormTest, BpmStepsSliderAndTextReachTheTempoOnlyWithinRange) {
    auto form = openEditor(song.copyWith({.startBpm = 21}));
    form->stepStartBpm(-1);
    EXPECT_EQ(form->state().startBpm, 20);
    EXPECT_FALSE(form->state().canDecrementBpm);
    EXPECT_TRUE(form->state().canIncrementBpm);
    form->stepStartBpm(-1);
    EXPECT_EQ(form->state().startBpm, 20);
    form->setStartBpmText("3");
    EXPECT_EQ(form->state().startBpm, 20);
    form->setStartBpmText("30");
    EXPECT_EQ(form->state().startBpm, 30);
    form->setStartBpmText("300");
    EXPECT_EQ(form->state().startBpm, 300);
    form->setStartBpm(320);
    EXPECT_FALSE(form->state().canIncrementBpm);
    EXPECT_EQ(form->state().startBpmText, "320");
    elapse(500ms);
    EXPECT_EQ(stored("song")->startBpm(), 320);
}

TEST_F(SongEditorFormTest, AReplacedCueFileIsDeletedOnlyAfterASuccessfulSaveAndRebuild) {
    const std::string oldFile = storedFile("old.wav");
    const std::string newFile = storedFile("new.wav");
    const SongEvent event({"ev", 3, "Verse", customFileCue(oldFile), 1});
    store(song.copyWith({.songEvents = std::vector{event}}));
    auto form = openEditor(*stored("song"));
    elapse(500ms);

    form->replaceSongEvent(SongEvent({"ev", 3, "Verse", customFileCue(newFile), 1}));
    form->setEndBarText("0");
    elapse(500ms);
    EXPECT_TRUE(exists(oldFile)) << "kept while the form is invalid";
    EXPECT_EQ(form->pendingFileDeletions().paths(), std::vector{oldFile});

    form->setEndBarText("8");
    elapse(500ms);
    EXPECT_FALSE(exists(oldFile));
    EXPECT_TRUE(exists(newFile));
    EXPECT_TRUE(form->pendingFileDeletions().empty());
}

TEST_F(SongEditorFormTest, DeletingAnEventKeepsItsCueFileAndAnEndBarBelowItIsRejectedByTheWrite) {
    const std::string cueFile = storedFile("cue.wav");
    store(
        song.copyWith({.songEvents = std::vector{SongEvent({"ev", 6, "Verse", customFileCue(cueFile), 0})}}));
    auto form = openEditor(*stored("song"));
    form->setEndBarText("4");
    elapse(500ms);
    EXPECT_EQ(warnings("SongEditorForm", "Auto-save failed."), 1u);
    EXPECT_EQ(stored("song")->endBar(), 8);
    EXPECT_EQ(form->state().endBarText, "4") << "the editor keeps its values";

    form->deleteSongEvent("ev");
    elapse(500ms);
    EXPECT_TRUE(stored("song")->songEvents().empty());
    EXPECT_TRUE(exists(cueFile));
}

TEST_F(SongEditorFormTest, APathQueuedWhileASaveRunsSurvivesThatSave) {
    const std::string first = storedFile("first.wav");
    const std::string late = storedFile("late.wav");
    auto form = openEditor(song);
    elapse(500ms);
    form->queueFileDeletion(first);
    form->setTitleText("Edited");
    clock.advance(500ms);  // the chain has read the form and runs
    form->queueFileDeletion(late);
    settle();
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(exists(late));
    EXPECT_EQ(form->pendingFileDeletions().paths(), std::vector{late});

    form.reset();  // leaving deletes nothing
    settle();
    EXPECT_TRUE(exists(late));
}

TEST_F(SongEditorFormTest, ASongDeletedWhileOpenStaysDeleted) {
    auto form = openEditor(song);
    elapse(500ms);
    form->setTitleText("Edited");
    clock.advance(500ms);  // an auto-save is on its way
    runTask(databaseSongs.deleteSong("song"));
    settle();
    form->setTitleText("Edited again");
    elapse(500ms);
    form->setTitleText("Edited once more");
    form.reset();
    settle();
    EXPECT_EQ(stored("song"), std::nullopt);
    // The save on its way wrote before the delete; its rebuild, the next
    // auto-save and the save on leaving find no song.
    EXPECT_EQ(warnings("SongEditorForm", "Auto-save failed."), 2u);
    EXPECT_EQ(warnings("SongEditorForm", "Dispose auto-save failed."), 1u);
}

TEST_F(SongEditorFormTest, SavesRunOneAtATimeAndTheLatestStateWins) {
    auto form = openEditor(song);
    elapse(500ms);
    for (const char *title : {"one", "two", "three"}) {
        form->setTitleText(title);
        clock.advance(500ms);  // no event is processed: "one" is still running
    }
    settle();
    ASSERT_EQ(songs.writes().size(), 3u) << "\"two\" was replaced while it waited";
    EXPECT_EQ(songs.writes()[1].title(), "one");
    EXPECT_EQ(songs.writes()[2].title(), "three");
    EXPECT_EQ(stored("song")->title(), "three");
}

TEST_F(SongEditorFormTest, ARenameElsewhereIsNotUndoneByTheNextSave) {
    auto form = openEditor(song);
    elapse(500ms);
    runTask(databaseSongs.updateSong(stored("song")->copyWith({.title = "Renamed"})));
    form->setSong(*stored("song"));  // the song's stream delivers the rename
    EXPECT_EQ(form->state().titleText, "Renamed");
    form->setEndBarText("16");
    elapse(500ms);
    EXPECT_EQ(stored("song")->title(), "Renamed");
    EXPECT_EQ(stored("song")->endBar(), 16);

    // A title typed here since the last save is the newer edit and stays.
    form->setTitleText("Typed");
    runTask(databaseSongs.updateSong(stored("song")->copyWith({.title = "Renamed again"})));
    form->setSong(*stored("song"));
    elapse(500ms);
    EXPECT_EQ(stored("song")->title(), "Typed");
}

TEST_F(SongEditorFormTest, ShutdownSavesAnEditMadeWithinTheDelayAndThenRefusesSaves) {
    auto form = openEditor(song);
    elapse(500ms);
    form->setTitleText("Late edit");
    clock.advance(100ms);
    runTask(saves.flushForShutdown());
    EXPECT_EQ(stored("song")->title(), "Late edit");
    const std::size_t writes = songs.writes().size();

    form->setTitleText("After shutdown");
    elapse(500ms);
    form.reset();
    settle();
    EXPECT_EQ(songs.writes().size(), writes);
    EXPECT_EQ(stored("song")->title(), "Late edit");
}

TEST_F(SongEditorFormTest, RegenerateSavesAndRebuildsTwiceOrAsksToFixTheForm) {
    auto form = openEditor(song);
    QSignalSpy messages(form.get(), &SongEditorForm::message);
    bool regeneratingSeen = false;
    QObject::connect(form.get(), &SongEditorForm::stateChanged,
                     [&] { regeneratingSeen = regeneratingSeen || form->state().isRegenerating; });
    runTask(form->regenerate());
    EXPECT_TRUE(regeneratingSeen);
    EXPECT_FALSE(form->state().isRegenerating);
    EXPECT_EQ(songs.writes().size(), 1u);
    EXPECT_EQ(songs.rebuildCount(), 2u);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), "Beatmap regenerated");

    form->setTitleText("");
    runTask(form->regenerate());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1][0].toString(), "Cannot regenerate beatmap: fix form errors first");
    EXPECT_EQ(form->state().titleError, "Title must not be empty");
}

TEST_F(SongEditorFormTest, ListEditsShowSortedTilesAndTheDraftFallsBackOnBadTexts) {
    auto form = openEditor(song);
    form->addTempoChange(controller.createTempoChange(5, 90, 3, 4));
    form->addTempoChange(controller.createTempoChange(3, 110, 4, 4));
    ASSERT_EQ(form->state().tempoMapTiles.size(), 3);
    EXPECT_EQ(form->state().tempoMapTiles[1].value<SongEditorTile>().title, "Bars 3-4");
    EXPECT_EQ(form->beatsPerBarAtSongBar(99), 3) << "clamped to the end bar";

    form->setEndBarText("0");
    EXPECT_EQ(form->state().tempoMapUnavailableText,
              "Tempo map unavailable: Invalid argument (song.endBar): must be at least 1: 0");
    EXPECT_EQ(form->beatsPerBarAtSongBar(4), 4) << "the form's own meter";
    form->setEndBarText("x");
    EXPECT_EQ(form->draftSong().endBar(), 8);
    EXPECT_EQ(form->highestBar(), 8);

    EXPECT_EQ(form->intFieldError("9", "Bar", 1, 8), "Bar must be at most 8");
    EXPECT_EQ(form->intFieldError("9", "Bar", 1), "");

    form->deleteTempoChange("new-1");
    form->setEndBarText("8");
    EXPECT_EQ(form->state().tempoMapTiles.size(), 2);
    elapse(500ms);
    EXPECT_EQ(stored("song")->tempoChanges().size(), 1u);
}

}  // namespace
}  // namespace zentrik::testing
