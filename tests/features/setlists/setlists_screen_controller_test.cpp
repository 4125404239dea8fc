// The setlists controller over a real database file, the real repositories
// and the real linked-audio storage in a temporary folder.

#include "features/setlists/setlists_screen_controller.h"

#include "core/errors.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/file_test_support.h"
#include "core/repositories/repository_test.h"
#include "core/timing/song_fixtures.h"
#include "features/setlists/setlist_details_watch.h"
#include "support/log_capture.h"
#include "support/operation_gate.h"
#include "support/run_task.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentrik::testing {
namespace {

// The real repository, with saves that a test can hold or fail.
class GatedSetlistRepository final : public SetlistRepository {
public:
    // Keeps only a reference, so the wrapped repository has to outlive this one.
    explicit GatedSetlistRepository(SetlistRepository &real) : _real(real) {}

    QCoro::Task<Setlist> loadSetlist(std::string id) override { return _real.loadSetlist(std::move(id)); }
    QCoro::Task<std::vector<Setlist>> getAllSetlists() override { return _real.getAllSetlists(); }
    zt::sqlite::Watch<std::vector<Setlist>> watchAllSetlists() override { return _real.watchAllSetlists(); }
    zt::sqlite::Watch<std::optional<Setlist>> watchSetlistById(std::string id) override {
        return _real.watchSetlistById(std::move(id));
    }
    // The attempt is counted before the gate, so held and failed saves count too. The gate comes
    // before the real save, which means that a held or failed attempt has written nothing to the
    // database.
    QCoro::Task<void> saveSetlist(Setlist setlist) override {
        ++saves;
        co_await saveGate.enter();
        co_await _real.saveSetlist(std::move(setlist));
    }
    QCoro::Task<void> deleteSetlist(std::string id) override { return _real.deleteSetlist(std::move(id)); }

    OperationGate saveGate;
    // Tests compare this before and after a call to prove that a refused change did not even try
    // to save.
    int saves = 0;

private:
    SetlistRepository &_real;
};

// The caller picks the id, because the tests later update, remove and look up steps by it.
SetlistTransitionStep step(std::string id, SetlistTransitionStepType type, std::int64_t value,
                           std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep(
        {.id = std::move(id), .type = type, .value = value, .audioCue = std::move(cue)});
}

// The path is the part that matters here, since file deletion depends on it. The display name
// stays "cue.wav" whatever the real file is called.
AudioCue fileCue(const QString &path) {
    return AudioCue({.type = AudioCueType::customFile,
                     .customFilePath = path.toStdString(),
                     .customFileDisplayName = "cue.wav",
                     .volumePercent = 70});
}

// Every test starts from one setlist, "list", holding the songs s1, s2 and s3 in that order. The
// setlist is written past the gate, so it is missing from the save count, while the songs are
// added through the controller and its gated repository. Only ids and titles are handed over; the
// fixture saves no song records.
class SetlistsScreenControllerTest : public RepositoryTest {
protected:
    SetlistsScreenControllerTest() {
        runTask(setlists.saveSetlist(
            Setlist({.id = "list", .title = "Gig", .createdAt = at(1700000000), .items = {}})));
        for (const auto &[id, title] : {std::pair{"s1", "One"}, {"s2", "Two"}, {"s3", "Three"}}) {
            runTask(controller.addSongToSetlist("list", id, title));
        }
    }

    // Reads the database anew on each call and goes around both controller and gate, so it shows
    // what was really saved.
    Setlist stored() { return runTask(setlists.loadSetlist("list")); }
    // Looks the id up in the current order. A test that follows one item across a move has to
    // fetch its id beforehand.
    std::string itemId(std::size_t index) { return stored().items().at(index).id(); }
    std::vector<std::string> songOrder() {
        std::vector<std::string> order;
        // Held in a local so that the setlist outlives the loop over its items.
        const auto setlist = stored();
        for (const auto &item : setlist.items()) order.push_back(item.songId());
        return order;
    }
    // A file inside the app's linked-audio storage.
    QString storedFile(const QString &name) {
        return writeFile(folders.storage() + "/" + name, QByteArrayLiteral("RIFF"));
    }

    // The declaration order matters: the storage needs the folders, and the controller needs the
    // gated repository, the storage and the id counter. Members are built from top to bottom and
    // destroyed in reverse, so the controller is the first to go.
    TemporaryFolders folders;
    AppLinkedAudioFileStorage storage{folders.paths()};
    GatedSetlistRepository gated{setlists};
    // A counter in place of random ids makes each id differ from the one before and repeat from
    // run to run.
    int uuids = 0;
    SetlistsScreenController controller{gated, songs, storage,
                                        [this] { return "uuid-" + std::to_string(++uuids); }};
};

TEST_F(SetlistsScreenControllerTest, AddedSongsBecomeItemsWithBothFlagsOnAndTheTitleOfTheMoment) {
    runTask(controller.addSongToSetlist("list", "s1", "One"));
    const auto items = stored().items();
    // Stops the test here if the item is missing, since the checks below index the fourth entry.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3].songTitle(), "One");
    EXPECT_NE(items[3].id(), items[0].id()) << "the same song twice gives two items";
    EXPECT_TRUE(items[3].playbackEnabled());
    EXPECT_TRUE(items[3].playAttachedAudio());
    EXPECT_TRUE(items[3].transitionSteps().empty());
}

TEST_F(SetlistsScreenControllerTest, MovesFollowTheIndexTable) {
    struct Case {
        std::int64_t from, to;
        std::vector<std::string> order;
    };
    // The rows build on each other, each starting from the order the one before it left, so they
    // cannot be rearranged. The target is the position the item has afterwards: from s1, s2, s3,
    // moving 0 to 2 gives s2, s3, s1, and moving 2 to 0 then restores the start. Moving an item
    // onto its own place changes nothing.
    const std::vector<Case> cases{{2, 1, {"s1", "s3", "s2"}},
                                  {1, 2, {"s1", "s2", "s3"}},
                                  {0, 2, {"s2", "s3", "s1"}},
                                  {2, 0, {"s1", "s2", "s3"}},
                                  {1, 1, {"s1", "s2", "s3"}}};
    for (const auto &c : cases) {
        runTask(controller.moveSetlistItem("list", c.from, c.to));
        EXPECT_EQ(songOrder(), c.order) << c.from << " -> " << c.to;
    }
    const auto savesBefore = gated.saves;
    // With three items, index 3 is one past the end. Both this and the negative target have to be
    // refused before the save, which the unchanged count proves.
    EXPECT_THROW(runTask(controller.moveSetlistItem("list", 3, 0)), InvalidArgumentError);
    EXPECT_THROW(runTask(controller.moveSetlistItem("list", 0, -1)), InvalidArgumentError);
    EXPECT_EQ(gated.saves, savesBefore);
}

TEST_F(SetlistsScreenControllerTest, AStaleScreenCopyNeverOverwritesANewerStoredChange) {
    const auto screenCopy = stored();
    // Saves straight to the repository, as another part of the app would, so the copy taken above
    // is now out of date.
    runTask(setlists.saveSetlist(screenCopy.copyWith({.title = "Renamed elsewhere"})));
    // Only ids come from the old copy. The controller has to apply the flag to a freshly loaded
    // setlist; saving the screen's version would bring back the title "Gig".
    runTask(controller.updateSetlistItemPlaybackFlags(screenCopy.id(), screenCopy.items()[0].id(), false,
                                                      std::nullopt));
    const auto now = stored();
    EXPECT_EQ(now.title(), "Renamed elsewhere");
    EXPECT_FALSE(now.items()[0].playbackEnabled());
    EXPECT_TRUE(now.items()[0].playAttachedAudio()) << "an omitted flag keeps its value";

    // The mirror case: now the playback flag is left out and must stay false from the earlier
    // call.
    runTask(controller.updateSetlistItemPlaybackFlags("list", now.items()[0].id(), std::nullopt, false));
    EXPECT_FALSE(stored().items()[0].playbackEnabled());
    EXPECT_FALSE(stored().items()[0].playAttachedAudio());
}

TEST_F(SetlistsScreenControllerTest, UnknownItemsAndSetlistsRaiseAndSaveNothing) {
    const auto before = stored();
    const auto savesBefore = gated.saves;
    EXPECT_EQ(failureOf(controller.updateSetlistItemPlaybackFlags("list", "nope", true, std::nullopt)),
              "Bad state: Setlist item not found: nope");
    EXPECT_EQ(failureOf(controller.addTransitionStep("list", "nope",
                                                     step("x", SetlistTransitionStepType::manual, 0))),
              "Bad state: Setlist item not found: nope");
    EXPECT_EQ(failureOf(controller.removeTransitionStep("list", "nope", "x")),
              "Bad state: Setlist item not found: nope");
    EXPECT_EQ(failureOf(controller.renameSetlist("gone", "Title")), "Bad state: Setlist not found: gone");
    EXPECT_EQ(failureOf(controller.deleteSetlist("gone")), "Bad state: Setlist not found: gone");
    // The count and the content are both checked, because a needless save of identical data would
    // leave the content equal.
    EXPECT_EQ(gated.saves, savesBefore);
    EXPECT_EQ(stored(), before);
}

TEST_F(SetlistsScreenControllerTest, OverlappingChangesOfOneSetlistAllPersist) {
    const auto first = itemId(0);
    // From here each save waits at the gate, so all four changes are under way before the first
    // one is written.
    gated.saveGate.hold();
    // Two quick toggles and a double click on "Move up", all before any save lands.
    auto toggleA = controller.updateSetlistItemPlaybackFlags("list", first, false, std::nullopt);
    auto toggleB = controller.updateSetlistItemPlaybackFlags("list", first, std::nullopt, false);
    auto moveA = controller.moveSetlistItem("list", 2, 1);
    auto moveB = controller.moveSetlistItem("list", 1, 0);
    // One save is let through per round, for four changes. Exactly one held save at a time shows
    // that changes to the same setlist queue up. If two had loaded the same version, two saves
    // would wait together and the later one would undo the earlier.
    for (int released = 0; released < 4; ++released) {
        // Each change reads only after the one before it has saved.
        while (gated.saveGate.heldCount() == 0) QCoreApplication::processEvents();
        EXPECT_EQ(gated.saveGate.heldCount(), 1u);
        gated.saveGate.release();
    }
    // Waiting for the last change is enough, since it can save only after the three before it.
    runTask(std::move(moveB));
    // From s1, s2, s3, moving 2 to 1 gives s1, s3, s2, and moving 1 to 0 then gives s3, s1, s2.
    // The second move lifts s3 again only because it sees the result of the first. The toggled
    // item therefore ends up at index 1, with both flags off.
    EXPECT_EQ(songOrder(), (std::vector<std::string>{"s3", "s1", "s2"}));
    const auto moved = stored().items()[1];
    EXPECT_EQ(moved.id(), first);
    EXPECT_FALSE(moved.playbackEnabled());
    EXPECT_FALSE(moved.playAttachedAudio());
}

TEST_F(SetlistsScreenControllerTest, RemovingAnAudioStepDeletesItsCustomFileOnlyAfterTheSave) {
    const auto cueFile = storedFile("cue.wav");
    const auto item = itemId(0);
    runTask(controller.addTransitionStep("list", item,
                                         step("a", SetlistTransitionStepType::audio, 0, fileCue(cueFile))));

    // The failure strikes before the real save, so the stored step still names the file. Deleting
    // the file first would leave that step pointing at nothing.
    gated.saveGate.failWith(std::runtime_error("disk full"));
    EXPECT_EQ(failureOf(controller.removeTransitionStep("list", item, "a")), "disk full");
    EXPECT_TRUE(QFile::exists(cueFile)) << "a failed save deletes nothing";

    // Opens the gate again, so the same removal can be repeated and now goes through.
    gated.saveGate.proceed();
    runTask(controller.removeTransitionStep("list", item, "a"));
    EXPECT_TRUE(stored().items()[0].transitionSteps().empty());
    EXPECT_FALSE(QFile::exists(cueFile));
}

TEST_F(SetlistsScreenControllerTest, RemovingOtherStepsDeletesNoFile) {
    const auto item = itemId(0);
    for (const auto &each : {step("c", SetlistTransitionStepType::countInBars, 2),
                             step("p", SetlistTransitionStepType::pauseTimer, 30),
                             step("m", SetlistTransitionStepType::manual, 0)}) {
        runTask(controller.addTransitionStep("list", item, each));
    }
    // No step names this file. It has to survive, which shows that removing a step does not sweep
    // unused files out of the storage.
    const auto keep = storedFile("keep.wav");
    for (const auto *id : {"c", "p", "m"}) runTask(controller.removeTransitionStep("list", item, id));
    EXPECT_TRUE(stored().items()[0].transitionSteps().empty());
    EXPECT_EQ(entriesOf(folders.storage()), QStringList{"keep.wav"});
    EXPECT_TRUE(QFile::exists(keep));
}

TEST_F(SetlistsScreenControllerTest, AFileStillNamedByAStoredRecordOrOutsideStorageIsKept) {
    // Two steps in different items name this one file, so it may go only along with the last of
    // them.
    const auto shared = storedFile("shared.wav");
    const auto outside = writeFile(folders.music() + "/mine.wav", QByteArrayLiteral("RIFF"));
    runTask(controller.addTransitionStep("list", itemId(0),
                                         step("a", SetlistTransitionStepType::audio, 0, fileCue(shared))));
    runTask(controller.addTransitionStep("list", itemId(1),
                                         step("b", SetlistTransitionStepType::audio, 0, fileCue(shared))));
    runTask(controller.addTransitionStep("list", itemId(2),
                                         step("o", SetlistTransitionStepType::audio, 0, fileCue(outside))));

    runTask(controller.removeTransitionStep("list", itemId(0), "a"));
    EXPECT_TRUE(QFile::exists(shared)) << "step b still names it";
    // This was the last stored reference, so now the file is deleted.
    runTask(controller.removeTransitionStep("list", itemId(1), "b"));
    EXPECT_FALSE(QFile::exists(shared));
    // No step names this file any more either, so its place outside the storage folder is the only
    // thing that keeps it.
    runTask(controller.removeTransitionStep("list", itemId(2), "o"));
    EXPECT_TRUE(QFile::exists(outside)) << "only files inside storage are deleted";
}

TEST_F(SetlistsScreenControllerTest, AnEditDeletesTheReplacedFilesAfterItsSave) {
    const auto first = storedFile("first.wav");
    // No stored step ever names this file, so the controller can learn of it only from the list
    // passed with the update.
    const auto picked = storedFile("picked.wav");
    const auto latest = storedFile("latest.wav");
    const auto item = itemId(0);
    runTask(controller.addTransitionStep("list", item,
                                         step("a", SetlistTransitionStepType::audio, 0, fileCue(first))));

    // The dialog picked twice: the first pick's copy and the step's former file go.
    runTask(controller.updateTransitionStep("list", item,
                                            step("a", SetlistTransitionStepType::audio, 0, fileCue(latest)),
                                            {first.toStdString(), picked.toStdString()}));
    // The new step replaces the stored one with the same id, and its own file has to survive the
    // cleanup that removes the other two.
    EXPECT_EQ(stored().items()[0].transitionSteps()[0].audioCue()->customFilePath(), latest.toStdString());
    EXPECT_EQ(entriesOf(folders.storage()), QStringList{"latest.wav"});

    // Switching to a tone drops the file the step used.
    runTask(controller.updateTransitionStep(
        "list", item, step("a", SetlistTransitionStepType::audio, 0, toneCue(AudioCueType::lowPulse, 100))));
    // This update came without a file list, so the controller must have taken the old path from
    // the stored step it replaced.
    EXPECT_TRUE(entriesOf(folders.storage()).isEmpty());
}

TEST_F(SetlistsScreenControllerTest, DeletingASetlistDeletesItsCueFilesAfterwards) {
    const auto cueFile = storedFile("cue.wav");
    runTask(controller.addTransitionStep("list", itemId(0),
                                         step("a", SetlistTransitionStepType::audio, 0, fileCue(cueFile))));
    // The cue paths are part of the setlist record, so they have to be collected before the record
    // is gone.
    runTask(controller.deleteSetlist("list"));
    EXPECT_EQ(failureOf(setlists.loadSetlist("list")), "Bad state: Setlist not found: list");
    EXPECT_FALSE(QFile::exists(cueFile));
}

TEST_F(SetlistsScreenControllerTest, StepsAreReorderedAndCreatedWithNewIds) {
    const auto item = itemId(0);
    // Creating a step only builds it with a fresh id. It becomes part of the setlist when it is
    // added below.
    const auto made = controller.createTransitionStep(SetlistTransitionStepType::countInBars, 2);
    EXPECT_FALSE(made.id().empty());
    EXPECT_NE(controller.createTransitionStep(SetlistTransitionStepType::manual, 0).id(), made.id());
    runTask(controller.addTransitionStep("list", item, made));
    runTask(controller.addTransitionStep("list", item, step("m", SetlistTransitionStepType::manual, 0)));
    // The steps are made, then "m"; moving index 1 to 0 swaps them.
    runTask(controller.reorderTransitionStep("list", item, 1, 0));
    const auto steps = stored().items()[0].transitionSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].id(), "m");
    // Comparing the whole step shows that its type and value also came back unchanged from the
    // database.
    EXPECT_EQ(steps[1], made);
}

TEST_F(SetlistsScreenControllerTest, TheListAndTheEditorFollowTheStore) {
    runTask(controller.createSetlist("  New one  "));
    // The list state follows the database through the event loop, so the rows are read only after
    // the barrier and a round of events.
    barrier(*database);
    QCoreApplication::processEvents();
    const auto rows = controller.listState().rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value<RecordRow>().title, "New one") << "newest first, title trimmed";
    EXPECT_EQ(rows[0].value<RecordRow>().subtitle, "0 songs");
    EXPECT_EQ(rows[1].value<RecordRow>().subtitle, "3 songs");

    // Records are saved for s1 and s3 but not for s2, so the middle card is the one that must turn
    // up as deleted.
    for (const auto *id : {"s1", "s3"}) {
        auto fields = plainSong(2).fields();
        fields.id = id;
        runTask(songs.saveSong(Song(std::move(fields))));
    }
    SetlistDetailsWatch watch(setlists, songs, "list");
    // Fetches the card anew on each call, because an update of the watch can replace the items
    // between two reads.
    const auto card = [&](int index) { return watch.state().items()[index].value<SetlistItemCard>(); };
    while (watch.state().status() == WatchStatus::loading) QCoreApplication::processEvents();
    EXPECT_EQ(watch.state().title(), "Gig");
    ASSERT_EQ(watch.state().items().size(), 3);
    EXPECT_EQ(card(0).position, "Position 1");
    // The first card cannot move up and the last cannot move down; the flags come from the
    // position in the list.
    EXPECT_FALSE(card(0).canMoveUp);
    EXPECT_TRUE(card(0).canMoveDown);
    EXPECT_FALSE(card(2).canMoveDown);
    while (!card(1).songDeleted) QCoreApplication::processEvents();
    EXPECT_FALSE(card(0).songDeleted);
    // Removing one song record has to reach the open watch and change only that song's card. The
    // setlist item itself stays.
    runTask(songs.deleteSong("s1"));
    while (!card(0).songDeleted) QCoreApplication::processEvents();
    EXPECT_FALSE(card(2).songDeleted);

    // Deletes the setlist behind the back of the open watch, which must switch to its not-found
    // state instead of keeping the last content.
    runTask(setlists.deleteSetlist("list"));  // elsewhere
    while (watch.state().status() != WatchStatus::notFound) QCoreApplication::processEvents();
    EXPECT_EQ(watch.state().message(), "Setlist not found");
}

}  // namespace
}  // namespace zentrik::testing
