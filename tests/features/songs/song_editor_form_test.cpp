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
    // Stored while the fixture is built, so each test body starts with this song in the database.
    // A test that needs another variant stores a copy under the same id or hands a copy straight
    // to the form.
    const Song song = store(plainSong("song", at(1700000000), "Plain"));
};

TEST_F(SongEditorFormTest, OpeningIsNoEditAndWritesNothingNotEvenOnLeaving) {
    auto form = openEditor(song);
    // The whole auto-save delay passes without an edit, so a timer started by merely opening the
    // form would show up here as a write.
    elapse(500ms);
    EXPECT_TRUE(songs.writes().empty());
    EXPECT_FALSE(form->hasPendingEdit());
    // Destroying the form triggers its save on leaving, which must find nothing to do. settle
    // gives such a save the time to reach the repository before the count is checked again.
    form.reset();
    settle();
    EXPECT_TRUE(songs.writes().empty());
    EXPECT_EQ(songs.rebuildCount(), 0u);
}

TEST_F(SongEditorFormTest, ABurstOfTypingIsOneWriteAndRebuildAfterTheLastKeystroke) {
    auto form = openEditor(song);
    // The keystrokes fall at 0, 300 and 600 ms, each within 500 ms of the one before, so each
    // restarts the delay. The loop ends at 900 ms with nothing written, and the 200 ms below reach
    // 1100 ms, which is 600 plus 500.
    for (const char *text : {"A", "Ab", "Abc "}) {
        form->setTitleText(text);
        elapse(300ms);
    }
    EXPECT_TRUE(songs.writes().empty());
    elapse(200ms);
    ASSERT_EQ(songs.writes().size(), 1u);
    EXPECT_EQ(songs.rebuildCount(), 1u);
    // The stored title is trimmed: "Abc " is saved as "Abc", while the field below keeps its
    // trailing space.
    EXPECT_EQ(stored("song")->title(), "Abc");
    // Counting the rebuild is not enough: it must also leave a beatmap that can be loaded.
    EXPECT_NO_THROW(runTask(databaseSongs.loadSongBeatmap("song")));
    EXPECT_EQ(form->state().titleText, "Abc ") << "the save's echo leaves the text as typed";
    // The typed text still differs from the stored title by a space, and that must not count as an
    // edit, or leaving would write the song a second time.
    EXPECT_FALSE(form->hasPendingEdit());

    form.reset();
    settle();
    EXPECT_EQ(songs.writes().size(), 1u) << "nothing left to write on leaving";
}

TEST_F(SongEditorFormTest, AnInvalidFieldHoldsBackTheAutoSaveAndTheSaveOnLeavingChecksLess) {
    // errorField is a pointer to member, so one loop can read a different message of the state for
    // each row.
    struct Case {
        std::string name;
        std::function<void(SongEditorForm &)> edit;
        QString SongEditorFormState::*errorField;
        QString error;
        // What leaving stores: none when nothing is written.
        std::optional<std::string> storedTitleAfterLeaving;
    };
    // Three rows also set the title to "Edited", which makes a write on leaving visible. Only a
    // bad tempo lets that title through, because the save then falls back to the last valid BPM.
    // The other three rows leave the stored song as it was.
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
             // The switch has to come before the text. Turning the count-in on replaces text that
             // is no count with "2", so in the other order the "0" would be gone before the
             // validation.
             f.setCountInEnabled(true);
             f.setCountInBarsText("0");
         },
         &SongEditorFormState::countInBarsError, "Count-in bars must be at least 1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the plain song back, since the BPM row leaves "Edited" stored. The recorded writes
        // keep growing over the rows, which is why each row compares with its own starting count.
        store(song);
        const std::size_t writesBefore = songs.writes().size();
        auto form = openEditor(song);
        c.edit(*form);
        // The bad text is already in the field, but the message appears only when the due
        // auto-save validates the form.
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

TEST_F(SongEditorFormTest, ARefusedSaveShowsTheValidatorsMessageKeepsEveryEditAndSavesOnceTheSongPasses) {
    // Four accents at bar 1 fit a 4/4 song exactly, so the stored song is valid until the meter
    // drops to three beats.
    const SongBarBeatPattern fourAccents(
        {"p", 1, std::vector(4, AccentLevel::normal), Subdivision::one, std::nullopt});
    // Covers bars 1 to 4. The loop added later runs from 3 to 6 and shares bars 3 and 4 with it.
    const SongLoop first({"l1", 1, 4, 1, {}});
    // Each row pairs an edit that passes the form's own field checks but breaks a rule between
    // parts of the song with the edit that repairs it. The fixed predicate then proves that both
    // edits, not just the repair, were stored.
    struct Case {
        std::string name;
        Song stored;
        std::function<void(SongEditorForm &)> refusedEdit;
        QString message;
        std::function<void(SongEditorForm &)> fix;
        std::function<bool(const Song &)> fixed;
    };
    const std::vector<Case> cases{
        {"4/4 to 3/4 under a four-accent pattern", song.copyWith({.beatPatterns = std::vector{fourAccents}}),
         [](SongEditorForm &f) { f.setBeatsPerBar(3); },
         "Changes not saved: SongBarBeatPattern.accents must not exceed beats per bar at bar 1.",
         [](SongEditorForm &f) {
             // Has the same id "p" and so takes the place of the four-accent pattern. Three
             // accents fit the three beats set before.
             f.replaceBeatPattern(SongBarBeatPattern(
                 {"p", 1, std::vector(3, AccentLevel::high), Subdivision::one, std::nullopt}));
         },
         [](const Song &s) { return s.beatsPerBar() == 3 && s.beatPatterns()[0].accents().size() == 3; }},
        {"end bar below an event",
         song.copyWith({.songEvents = std::vector{SongEvent({"e", 6, "Late", std::nullopt, 0})}}),
         [](SongEditorForm &f) { f.setEndBarText("4"); },
         "Changes not saved: SongEvent.barIndex must be between 1 and 4.",
         [](SongEditorForm &f) { f.deleteSongEvent("e"); },
         [](const Song &s) { return s.endBar() == 4 && s.songEvents().empty(); }},
        {"a loop over another", song.copyWith({.loops = std::vector{first}}),
         [](SongEditorForm &f) {
             f.addLoop(SongLoop({"l2", 3, 6, 1, {}}));
         },
         "Changes not saved: Song loops must not overlap: l1 (1-4) and l2 (3-6).",
         [](SongEditorForm &f) {
             // Moves "l2" to bars 5 and 6, the first bars free after "l1".
             f.replaceLoop(SongLoop({"l2", 5, 6, 1, {}}));
         },
         [](const Song &s) { return s.loops().size() == 2; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        auto form = openEditor(c.stored);
        c.refusedEdit(*form);
        elapse(500ms);
        EXPECT_EQ(form->state().saveError, c.message);
        // Compares the whole song, so no part of a refused save may reach the database.
        EXPECT_EQ(*stored("song"), c.stored);

        // The new title is valid in itself, but a save covers the whole song and fails again on
        // the part that is still wrong.
        form->setTitleText("Typed after the refusal");
        elapse(500ms);
        EXPECT_EQ(form->state().saveError, c.message) << "still refused";
        EXPECT_EQ(stored("song")->title(), "Plain");

        c.fix(*form);
        elapse(500ms);
        EXPECT_EQ(form->state().saveError, "");
        // The title typed during the refusal is stored along with the repair, without being typed
        // again.
        EXPECT_EQ(stored("song")->title(), "Typed after the refusal");
        EXPECT_TRUE(c.fixed(*stored("song")));
        EXPECT_FALSE(form->hasPendingEdit());
    }
}

TEST_F(SongEditorFormTest, AFieldThatShowsAnErrorShowsTheErrorOfItsCurrentText) {
    auto form = openEditor(song);
    // Both texts are out of range, and the failed auto-save is what makes their messages appear.
    // Only from then on does typing in these two fields update the message.
    form->setStartBpmText("400");
    form->setEndBarText("100001");
    elapse(500ms);
    EXPECT_EQ(form->state().startBpmError, "BPM must be at most 320");
    EXPECT_EQ(form->state().endBarError, "End bar must be at most 100000");
    EXPECT_TRUE(songs.writes().empty());

    // The order matters. While the field shows an error, each new text is checked at once: "abc"
    // and "0" change the message and "90" clears it. With no error showing, the second "abc" is
    // left alone until the next validation.
    const std::vector<std::pair<QString, QString>> typed{
        {"abc", "BPM must be a number"}, {"0", "BPM must be at least 20"}, {"90", ""}, {"abc", ""}};
    for (const auto &[text, error] : typed) {
        form->setStartBpmText(text);
        EXPECT_EQ(form->state().startBpmError, error) << text.toStdString();
    }
    // The maximum itself is allowed, so the message for 100001 goes away at once.
    form->setEndBarText("100000");
    EXPECT_EQ(form->state().endBarError, "");
    // This field has shown no error so far, so even an empty title stays without a message while
    // the user types.
    form->setTitleText("");
    EXPECT_EQ(form->state().titleError, "") << "no check while typing";
}

TEST_F(SongEditorFormTest, TheAccentOverviewOfAHugeEndBarStaysWithinTheLongestSong) {
    const SongBarBeatPattern pattern({"p", 1, {AccentLevel::high}, Subdivision::one, std::nullopt});
    auto form = openEditor(song.copyWith({.beatPatterns = std::vector{pattern}}));
    // One row for each bar up to the end bar of 8, although the only pattern sits at bar 1.
    EXPECT_EQ(form->expandedBars()->rowCount(), 8);
    // Watches from here on, after the form has filled the model, so only resets caused by the new
    // end bars count.
    QSignalSpy resets(form->expandedBars(), &QAbstractItemModel::modelReset);
    form->setEndBarText("100000");
    EXPECT_EQ(form->expandedBars()->rowCount(), 100000);
    EXPECT_EQ(resets.size(), 0) << "a new end bar adds rows at the end: the rows in view stay";
    // Rows count from 0 and bars from 1, so row 99999 is bar 100000.
    const QModelIndex last = form->expandedBars()->index(99999);
    EXPECT_EQ(form->expandedBars()->data(last, ExpandedBarsModel::labelRole).toString(), "Bar 100000");
    // Far over the maximum of 100000 and too big for 32 bits. The row count must neither follow
    // the number nor wrap around.
    form->setEndBarText("9000000000");
    EXPECT_EQ(form->expandedBars()->rowCount(), 100000);
    // Without a pattern there is nothing to expand, so the rows go although the end bar is still
    // huge.
    form->deleteBeatPattern("p");
    EXPECT_EQ(form->expandedBars()->rowCount(), 0);
}

TEST_F(SongEditorFormTest, AChangeFromElsewhereReplacesEveryFieldTheUserHasNotChanged) {
    auto form = openEditor(song);
    form->setTitleText("Typed");
    // A restored backup, say: another tempo, end bar and title.
    const Song restored = store(song.copyWith({.title = "Restored", .startBpm = 90, .endBar = 16}));
    // Hands the form the newer song while its title edit is pending. The form merges field by
    // field: the typed title stays, and the tempo and end bar take the new values.
    form->setSong(restored);
    EXPECT_EQ(form->state().titleText, "Typed");
    EXPECT_EQ(form->state().startBpm, 90);
    EXPECT_EQ(form->state().endBarText, "16");
    elapse(500ms);
    // Comparing the whole song shows that the save did not write the old tempo or end bar back
    // over the restored ones.
    EXPECT_EQ(*stored("song"), restored.copyWith({.title = "Typed"}));
}

TEST_F(SongEditorFormTest, TheCountInSwitchRestoresTwoBarsOverTextThatIsNoCount) {
    auto form = openEditor(song);
    EXPECT_FALSE(form->state().countInEnabled);
    EXPECT_EQ(form->state().countInBarsText, "2");
    // Each round switches the count-in off first, so that turning it on again is a real change.
    // "0" and "x" are no valid count and become "2", while "4" is kept.
    for (const auto &[typed, shown] :
         std::vector<std::pair<QString, QString>>{{"0", "2"}, {"x", "2"}, {"4", "4"}}) {
        form->setCountInEnabled(false);
        form->setCountInBarsText(typed);
        form->setCountInEnabled(true);
        EXPECT_EQ(form->state().countInBarsText, shown) << typed.toStdString();
    }
    elapse(500ms);
    // The last round leaves a valid count of 4 with the switch on, and that is what the auto-save
    // stores.
    EXPECT_EQ(stored("song")->countInBars(), 4);
}

TEST_F(SongEditorFormTest, BpmStepsSliderAndTextReachTheTempoOnlyWithinRange) {
    // One above the minimum of 20, so the first step down reaches the limit and the second has
    // nowhere to go.
    auto form = openEditor(song.copyWith({.startBpm = 21}));
    form->stepStartBpm(-1);
    EXPECT_EQ(form->state().startBpm, 20);
    EXPECT_FALSE(form->state().canDecrementBpm);
    EXPECT_TRUE(form->state().canIncrementBpm);
    form->stepStartBpm(-1);
    EXPECT_EQ(form->state().startBpm, 20);
    // "3" is what the field holds on the way to "30". It is below 20, so the tempo stays at 20
    // until the text names a valid one.
    form->setStartBpmText("3");
    EXPECT_EQ(form->state().startBpm, 20);
    form->setStartBpmText("30");
    EXPECT_EQ(form->state().startBpm, 30);
    form->setStartBpmText("300");
    EXPECT_EQ(form->state().startBpm, 300);
    // Setting the number directly also rewrites the text, so the field and the tempo agree at the
    // upper limit.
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

    // Swapping the cue of event "ev" queues the old file for deletion instead of deleting it,
    // because the stored song still names it.
    form->replaceSongEvent(SongEvent({"ev", 3, "Verse", customFileCue(newFile), 1}));
    // An end bar of 0 blocks the auto-save. Deleting the old file now would leave the stored event
    // pointing at nothing.
    form->setEndBarText("0");
    elapse(500ms);
    EXPECT_TRUE(exists(oldFile)) << "kept while the form is invalid";
    EXPECT_EQ(form->pendingFileDeletions().paths(), std::vector{oldFile});

    // The original end bar makes the form valid again. The save then stores the new cue, and only
    // after that does the old file go and the queue empty.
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
    // 4 passes the field's own check, but the event sits at bar 6, so the write refuses the song
    // and the stored end bar stays at 8.
    form->setEndBarText("4");
    elapse(500ms);
    EXPECT_EQ(warnings("SongEditorForm", "Auto-save failed."), 1u);
    EXPECT_EQ(stored("song")->endBar(), 8);
    EXPECT_EQ(form->state().endBarText, "4") << "the editor keeps its values";

    // Removes what stood in the way, so the same end bar of 4 can now be saved.
    form->deleteSongEvent("ev");
    elapse(500ms);
    EXPECT_TRUE(stored("song")->songEvents().empty());
    // Deleting the event queues nothing, unlike swapping its cue through replaceSongEvent.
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
    // Queued after the running save has taken its paths. That save may delete only what it had
    // read, because it did not store whatever made this path obsolete.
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
    // This edit gets its full delay and ends in a failed auto-save. The next one is cut short by
    // the reset, so it goes through the save on leaving.
    form->setTitleText("Edited again");
    elapse(500ms);
    form->setTitleText("Edited once more");
    form.reset();
    settle();
    // A save may only update an existing song. If it inserted a missing one, any of these late
    // saves would bring the deleted song back.
    EXPECT_EQ(stored("song"), std::nullopt);
    // The save on its way wrote before the delete; its rebuild, the next
    // auto-save and the save on leaving find no song.
    EXPECT_EQ(warnings("SongEditorForm", "Auto-save failed."), 2u);
    EXPECT_EQ(warnings("SongEditorForm", "Dispose auto-save failed."), 1u);
}

TEST_F(SongEditorFormTest, SavesRunOneAtATimeAndTheLatestStateWins) {
    auto form = openEditor(song);
    // Each advance makes one more save due while "one" cannot finish. At most one save waits
    // behind it, and a newer one takes that place, so three edits end in two writes.
    for (const char *title : {"one", "two", "three"}) {
        form->setTitleText(title);
        clock.advance(500ms);  // no event is processed: "one" is still running
    }
    settle();
    ASSERT_EQ(songs.writes().size(), 2u) << "\"two\" was replaced while it waited";
    EXPECT_EQ(songs.writes()[0].title(), "one");
    EXPECT_EQ(songs.writes()[1].title(), "three");
    EXPECT_EQ(stored("song")->title(), "three");
}

TEST_F(SongEditorFormTest, ARenameElsewhereIsNotUndoneByTheNextSave) {
    auto form = openEditor(song);
    runTask(databaseSongs.updateSong(stored("song")->copyWith({.title = "Renamed"})));
    // The title has no edit of its own here, so the form adopts the new one. Otherwise the next
    // save, which covers the whole song, would write "Plain" back along with the end bar.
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
    // Only 100 of the 500 ms have passed, so no timer has fired: the flush itself has to run the
    // waiting save.
    runTask(saves.flushForShutdown());
    EXPECT_EQ(stored("song")->title(), "Late edit");
    const std::size_t writes = songs.writes().size();

    // After the flush neither the auto-save nor the save on leaving may write, so the count taken
    // above stays the same.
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
    // Remembers that the flag was set at some point, since it is already false again when the task
    // returns.
    bool regeneratingSeen = false;
    QObject::connect(form.get(), &SongEditorForm::stateChanged,
                     [&] { regeneratingSeen = regeneratingSeen || form->state().isRegenerating; });
    runTask(form->regenerate());
    EXPECT_TRUE(regeneratingSeen);
    EXPECT_FALSE(form->state().isRegenerating);
    // One save with its own rebuild, plus the rebuild asked for, which makes two. The song is
    // written although nothing was edited.
    EXPECT_EQ(songs.writes().size(), 1u);
    EXPECT_EQ(songs.rebuildCount(), 2u);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), "Beatmap regenerated");

    // With a blank title regenerate validates at once, without the delay, shows the field's error
    // and reports that it cannot run.
    form->setTitleText("");
    runTask(form->regenerate());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1][0].toString(), "Cannot regenerate beatmap: fix form errors first");
    EXPECT_EQ(form->state().titleError, "Title must not be empty");
}

TEST_F(SongEditorFormTest, ListEditsShowSortedTilesAndTheDraftFallsBackOnBadTexts) {
    auto form = openEditor(song);
    // Added out of order, bar 5 before bar 3. The tiles still come sorted as bars 1-2, 3-4 and
    // 5-8, which is why the second one reads "Bars 3-4".
    form->addTempoChange(controller.createTempoChange(5, 90, 3, 4));
    form->addTempoChange(controller.createTempoChange(3, 110, 4, 4));
    ASSERT_EQ(form->tempoMapTiles()->tiles().size(), 3u);
    EXPECT_EQ(form->tempoMapTiles()->tiles()[1].title, "Bars 3-4");
    // Bar 99 becomes bar 8, which lies in the 3/4 segment that starts at bar 5.
    EXPECT_EQ(form->beatsPerBarAtSongBar(99), 3) << "clamped to the end bar";

    // "0" is a number, so it reaches the draft song and the tempo map rejects it. Bar meters then
    // come from the form's 4/4 instead of the map.
    form->setEndBarText("0");
    EXPECT_EQ(form->state().tempoMapUnavailableText,
              "Tempo map unavailable: Invalid argument (song.endBar): must be at least 1: 0");
    EXPECT_EQ(form->beatsPerBarAtSongBar(4), 4) << "the form's own meter";
    // "x" is no number at all, so the draft falls back to the end bar of 8, and highestBar follows
    // it.
    form->setEndBarText("x");
    EXPECT_EQ(form->draftSong().endBar(), 8);
    EXPECT_EQ(form->highestBar(), 8);

    EXPECT_EQ(form->intFieldError("9", "Bar", 1, 8), "Bar must be at most 8");
    // Without a maximum the same 9 is accepted.
    EXPECT_EQ(form->intFieldError("9", "Bar", 1), "");

    form->deleteTempoChange("new-1");
    form->setEndBarText("8");
    // One of the two changes is gone, which leaves two segments, and the valid end bar lets the
    // map be built again.
    EXPECT_EQ(form->tempoMapTiles()->tiles().size(), 2u);
    elapse(500ms);
    EXPECT_EQ(stored("song")->tempoChanges().size(), 1u);
}

}  // namespace
}  // namespace zentrik::testing
