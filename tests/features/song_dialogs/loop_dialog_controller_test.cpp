/*
 * Drives the loop dialog's controller through its text setters and checks what comes back through
 * its errors, its endings model and the dialogs it opens for single entries of an ending. Each
 * test gets a fresh controller that adds a loop to a 16-bar song. A successful save in an entry
 * dialog writes to the ending it was opened for, so start bar and ending length are set first
 * where the entry's tempo or highest bar depends on them.
 */
#include "features/song_dialogs/loop_dialog_controller.h"
#include "core/timing/song_fixtures.h"
#include "support/fake_audio_engine.h"
#include "support/fake_linked_audio_files.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zentrik {
namespace {

// A song of 16 bars in 4/4 at 120 BPM that changes to 90 BPM in 3/4 at bar 5.
Song song() {
    return testing::plainSong(16, 120, {SongTempoChange({"c", 5, 90, 3, 4})});
}

class LoopDialogControllerTest : public ::testing::Test {
protected:
    LoopDialogController loop{LoopDialogModel(song(), std::nullopt, 16),
                              {engine, picker, importer, 1.0},
                              [next = std::make_shared<int>(0)] { return "id-" + std::to_string(++*next); }};
    testing::FakeAudioEngine engine;
    testing::FakeLinkedAudioPicker picker;
    testing::FakeLinkedAudioImportService importer;
};

// Bar 5 of the song is already in 90 BPM and 3/4, so a new entry starts from these values and not
// from the song's 120 BPM. The ending's length of 4 is the highest bar accepted: 5 is refused, 3
// is saved.
TEST_F(LoopDialogControllerTest, AnEndingsTimeEventStartsAtTheTempoOfTheLoopStartAndLandsSorted) {
    loop.setStartBarText("5");
    loop.setEndingEnabled(1, true);
    loop.setEndingLength(1, "4");
    auto *first = loop.openTempoChange(1, "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bpm(), 90);
    EXPECT_EQ(first->beatsPerBar(), 3);
    first->setBarIndexText("5");
    EXPECT_FALSE(first->save());
    EXPECT_EQ(first->errors().value("tempoChangeBarIndexField").toString(), "Bar index must be at most 4");
    first->setBarIndexText("3");
    EXPECT_TRUE(first->save());

    auto *second = loop.openTempoChange(1, "");
    second->setBarIndexText("1");
    second->setBpm(140);
    second->setBeatsPerBar(4);
    EXPECT_TRUE(second->save());
    // The bar 1 change was saved second but is listed first, as entries are ordered by bar.
    const auto changes = loop.endings()->endingAt(0)["tempoChanges"].toList();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].toMap()["title"].toString(), "Bar 1");
    EXPECT_EQ(changes[0].toMap()["subtitle"].toString(), "140 BPM · 4/4");
    // With no bar typed yet the dialog reads the tempo at the ending's bar 1, where the 140 BPM
    // change now outranks the song's 90.
    EXPECT_EQ(loop.openTempoChange(1, "")->bpm(), 140);
}

TEST_F(LoopDialogControllerTest, AnEndingsBeatPatternFollowsTheEndingsMeter) {
    loop.setStartBarText("1");
    loop.setEndingEnabled(2, true);
    loop.setEndingLength(2, "4");
    auto *change = loop.openTempoChange(2, "");
    change->setBarIndexText("2");
    change->setBeatsPerBar(5);
    ASSERT_TRUE(change->save());
    auto *pattern = loop.openBeatPattern(2, "");
    // The bar text is still empty, so the 4 beats of the ending's bar 1 count; typing 2 reaches
    // the 5-beat change and pads with a normal accent.
    EXPECT_EQ(pattern->accents().size(), 4);
    pattern->setBarIndexText("2");
    EXPECT_EQ(pattern->accents(), (QStringList{"H", "N", "N", "N", "N"}));
}

TEST_F(LoopDialogControllerTest, ResultsAfterTheLoopDialogClosedChangeNothing) {
    auto *change = loop.openTempoChange(1, "");
    change->setBarIndexText("1");
    // The entry dialog can still save after this, but its result no longer reaches the draft.
    loop.close();
    EXPECT_TRUE(change->save());
    EXPECT_TRUE(loop.model().draftForPass(1)->tempoChanges.empty());
    EXPECT_EQ(loop.openTempoChange(7, ""), nullptr);
    EXPECT_EQ(loop.openSongEvent(1, "missing"), nullptr);
}

TEST_F(LoopDialogControllerTest, SaveShowsTheMessagesOfEveryShownField) {
    loop.setEndingEnabled(3, true);
    loop.setEndingLength(3, "");
    EXPECT_FALSE(loop.save());
    const auto errors = loop.errors();
    EXPECT_EQ(errors.value("songLoopStartBarField").toString(), "Start bar must be a number");
    // The field's key ends in the pass number, so each ending has a message of its own.
    EXPECT_EQ(errors.value("songLoopAlternativeEndingLength-3").toString(), "Ending bars must be a number");
    EXPECT_FALSE(errors.contains("songLoopAlternativeEndingLength-1"));
    EXPECT_EQ(loop.result(), std::nullopt);
}

TEST_F(LoopDialogControllerTest, TheEndingsAreTheRowsOfAModelToldOfEachChangeOnce) {
    AlternativeEndingsModel &endings = *loop.endings();
    QSignalSpy resets(&endings, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&endings, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&endings, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&endings, &QAbstractItemModel::dataChanged);
    loop.setEndingEnabled(2, true);
    // Passes are repeats plus one, so the rows grow from 3 to 10, 100, 1000, 10000 and 100000,
    // with one insertion per text.
    for (const char *text : {"9", "99", "999", "9999", "99999"}) loop.setRepeatCountText(text);
    EXPECT_EQ(endings.rowCount(), 100000);
    EXPECT_EQ(inserted.size(), 5);
    EXPECT_EQ(resets.size(), 0) << "the rows in view keep their delegates";
    EXPECT_EQ(endings.endingAt(99999)["pass"].toLongLong(), 100000);
    EXPECT_FALSE(endings.endingAt(99999)["enabled"].toBool());
    EXPECT_TRUE(endings.endingAt(1)["enabled"].toBool()) << "an enabled ending stays";

    // Forgets what earlier steps reported so that only the length edit is counted; pass 2 is row
    // 1, as passes start at 1 and rows at 0.
    changed.clear();
    loop.setEndingLength(2, "4");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);

    loop.setRepeatCountText("1");
    EXPECT_EQ(endings.rowCount(), 2);
    EXPECT_EQ(removed.size(), 1);
    loop.setRepeatCountText("x");
    EXPECT_EQ(endings.rowCount(), 2) << "text that is no count leaves the endings";
}

TEST_F(LoopDialogControllerTest, AShownMessageFollowsItsFieldsTextUntilItPasses) {
    loop.setStartBarText("x");
    loop.setEndBarText("17");
    EXPECT_FALSE(loop.save());
    EXPECT_EQ(loop.errors().value("songLoopStartBarField").toString(), "Start bar must be a number");
    EXPECT_EQ(loop.errors().value("songLoopEndBarField").toString(), "End bar must be at most 16");
    // A field whose message is shown is checked again on new text: 12 passes and clears it, while
    // 20 below swaps one message for another.
    loop.setEndBarText("12");
    EXPECT_FALSE(loop.errors().contains("songLoopEndBarField"));
    loop.setStartBarText("20");
    EXPECT_EQ(loop.errors().value("songLoopStartBarField").toString(), "Start bar must be at most 16");
    loop.setEndBarText("99");
    EXPECT_FALSE(loop.errors().contains("songLoopEndBarField")) << "no check while typing";
}

}  // namespace
}  // namespace zentrik
