// The transition step dialog over the fake engine, a scripted picker, the real
// import into the real linked-audio storage in a temporary folder, and the
// setlists controller over in-memory repositories.

#include "features/setlists/transition_step_dialog.h"

#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/copying_linked_audio_import_service.h"
#include "core/files/file_test_support.h"
#include "features/setlists/setlists_screen_controller.h"
#include "support/fake_audio_engine.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace zentrik::testing {
namespace {

// Answers the queued files in order, then "cancelled".
class ScriptedPicker final : public LinkedAudioPicker {
public:
    // Being const, the interface forces the queue to be mutable: each call uses up one answer, so
    // a test queues as many files as it picks.
    QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() const override {
        if (picks.empty()) co_return std::nullopt;
        // Copied before the pop, because pop_front destroys the element that front refers to.
        auto next = picks.front();
        picks.pop_front();
        co_return next;
    }
    mutable std::deque<PickedLinkedAudioFile> picks;
};

// Runs the event loop until the condition holds (file copies finish on a worker).
template <typename Condition>
bool eventually(Condition condition) {
    // 2500 rounds of at least 2 ms give a slow copy five seconds or more. A condition that already
    // holds skips the loop without processing any events.
    for (int round = 0; round < 2500 && !condition(); ++round) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // Asked once more, so that the events of the last round still count. The condition therefore
    // runs again after it has succeeded and must not have side effects.
    return condition();
}

class TransitionStepDialogTest : public ::testing::Test {
protected:
    // Seeds one setlist with one item that has no steps. The ids "list" and "item" are the ones
    // open() hands to the dialog and storedSteps() reads back.
    TransitionStepDialogTest() {
        setlists.put(Setlist({.id = "list",
                              .title = "Gig",
                              .createdAt = DateTime{},
                              .items = {SetlistItem({.id = "item",
                                                     .songId = "song",
                                                     .songTitle = "Song",
                                                     .playbackEnabled = true,
                                                     .playAttachedAudio = true,
                                                     .transitionSteps = {}})}}));
    }

    // A dialog's save runs on its own; a change that alters nothing takes the
    // setlist's turn after it, so the save has finished before the fixture goes.
    ~TransitionStepDialogTest() override {
        runTask(controller.updateSetlistItemPlaybackFlags("list", "item", std::nullopt, std::nullopt));
        QCoreApplication::processEvents();
    }

    // Without a step the dialog adds one; with a step it edits that one. Events are processed
    // before returning, so that work the dialog queued while opening, such as loading voices, has
    // had its turn when a test looks at the state. The 0.8 is the cue factor the preview test
    // expects to see again.
    std::unique_ptr<TransitionStepDialog> open(std::optional<SetlistTransitionStep> step = std::nullopt) {
        auto dialog = std::make_unique<TransitionStepDialog>(
            TransitionStepDialog::Services{controller, engine, picker, importer, 0.8}, "list", "item", step);
        QCoreApplication::processEvents();
        return dialog;
    }
    // Reads the steps back from the repository and not from the dialog, so a test sees what was
    // really saved. Events go first, to let a save that has just started reach the repository.
    std::vector<SetlistTransitionStep> storedSteps() {
        QCoreApplication::processEvents();
        return runTask(setlists.loadSetlist("list")).items()[0].transitionSteps();
    }
    // Writes the source into the music folder, apart from the storage folder, so that counting the
    // entries of the storage counts imported copies and not the originals.
    QString pickable(const QString &name) { return writeFile(folders.music() + "/" + name, "RIFF"); }

    // The order of these members matters: storage is built from folders, importer from storage,
    // and the controller from the repositories and the storage. Destruction runs the other way
    // round, so the controller goes before what it was given.
    TemporaryFolders folders;
    AppLinkedAudioFileStorage storage{folders.paths()};
    CopyingLinkedAudioImportService importer{storage};
    ScriptedPicker picker;
    FakeAudioEngine engine;
    InMemorySetlistRepository setlists;
    InMemorySongRepository songs;
    // Raised before use, so the first id made in a test is "new-1". It stands above the
    // controller, whose id function reaches it through this.
    int uuids = 0;
    SetlistsScreenController controller{setlists, songs, storage,
                                        [this] { return "new-" + std::to_string(++uuids); }};
};

TEST_F(TransitionStepDialogTest, ANewStepIsOneCountInBarWithoutACue) {
    auto dialog = open();
    EXPECT_EQ(dialog->title(), "Add transition step");
    EXPECT_EQ(dialog->state().type(), "countInBars");
    EXPECT_EQ(dialog->state().countInBars(), "1");
    // save() answers whether the fields passed; the stored step is then looked up separately,
    // under the first generated id.
    ASSERT_TRUE(dialog->save());
    EXPECT_EQ(storedSteps(),
              (std::vector{SetlistTransitionStep(
                  {.id = "new-1", .type = SetlistTransitionStepType::countInBars, .value = 1})}));
}

TEST_F(TransitionStepDialogTest, FailingFieldsKeepTheDialogOpenAndSaveNothing) {
    auto dialog = open();
    // Going to another type and back does not bring back the new step's "1": the field holds "0",
    // which is below the minimum and makes a failing start for this test.
    dialog->setType("manual");
    dialog->setType("countInBars");
    EXPECT_EQ(dialog->state().countInBars(), "0");
    EXPECT_FALSE(dialog->save());
    EXPECT_EQ(dialog->state().countInBarsError, "Must be at least 1");
    // A shown message follows its field's text.
    dialog->setCountInBars("x");
    EXPECT_EQ(dialog->state().countInBarsError, "Enter a whole number");
    dialog->setCountInBars("2");
    EXPECT_EQ(dialog->state().countInBarsError, "");

    // A pause no step value holds is refused, and nothing is stored.
    dialog->setType("pauseTimer");
    // In seconds this is 12000000000000000000, more than the 9223372036854775807 a signed 64-bit
    // value can hold, although the minutes themselves would fit.
    dialog->setMinutes("200000000000000000");
    EXPECT_FALSE(dialog->save());
    EXPECT_EQ(dialog->state().minutesError, "Enter at most 153722867280912929");
    EXPECT_TRUE(storedSteps().empty());
    // Correcting the minutes clears their message without another save. The save that follows
    // stores 1 * 60 + 30 = 90 seconds.
    dialog->setMinutes("1");
    dialog->setSeconds("30");
    EXPECT_EQ(dialog->state().minutesError, "");
    ASSERT_TRUE(dialog->save());
    EXPECT_EQ(storedSteps().at(0).value(), 90);
}

TEST_F(TransitionStepDialogTest, AnEditedPauseOpensAsMinutesAndSeconds) {
    // The stored value is a number of seconds: 90 / 60 gives 1 minute and the remainder gives 30
    // seconds.
    auto dialog =
        open(SetlistTransitionStep({.id = "p", .type = SetlistTransitionStepType::pauseTimer, .value = 90}));
    EXPECT_EQ(dialog->title(), "Edit transition step");
    EXPECT_EQ(dialog->state().minutes(), "1");
    EXPECT_EQ(dialog->state().seconds(), "30");
}

TEST_F(TransitionStepDialogTest, VoicesFallBackToTheDefaultAndExplainWhenMissing) {
    runTask(engine.initialize());
    // The engine lists just "anna" while the cue below names "gone", so the dialog has a stored
    // voice it cannot offer.
    engine.setVoices({TextToSpeechVoice({.name = "Anna", .locale = "de-DE", .identifier = "anna"})});
    auto voice = AudioCue(
        {.type = AudioCueType::voice, .voiceText = "Go", .voiceIdentifier = "gone", .volumePercent = 40});
    auto dialog = open(SetlistTransitionStep(
        {.id = "v", .type = SetlistTransitionStepType::audio, .value = 0, .audioCue = voice}));
    EXPECT_FALSE(dialog->state().voicesLoading);
    EXPECT_EQ(dialog->state().voiceIdentifier(), "") << "a voice the engine no longer lists";
    // One engine voice makes two options, because another entry comes before it. Anna is therefore
    // found at index 1.
    ASSERT_EQ(dialog->state().voices.size(), 2);
    EXPECT_EQ(dialog->state().voices[1].value<VoiceOption>().label, "Anna (de-DE)");

    // The voices are read when a dialog opens, so each further outcome needs a newly opened one.
    // An empty list and a failing engine get different messages.
    engine.setVoices({});
    EXPECT_EQ(open()->state().voiceStatus, "No voices available. Install a TTS engine on this device.");

    // Capturing starts just before the failing dialog opens, so the warning is the first line it
    // holds.
    LogCapture capture;
    engine.gate("getAvailableVoices").failWith(std::runtime_error("no speech"));
    EXPECT_EQ(open()->state().voiceStatus, "Voice cues are not available on this device.");
    EXPECT_EQ(capture.lines().at(0),
              "WARNING [TransitionStepDialog] Failed to load available voices.\n  Error: no speech");
}

TEST_F(TransitionStepDialogTest, ReplacedFilesGoAfterTheSaveAndAnEditKeepsItsVolume) {
    // Placed in the storage folder like an earlier import, so the storage starts with one entry.
    const auto former = writeFile(folders.storage() + "/former.wav", "RIFF");
    picker.picks = {PickedLinkedAudioFile(pickable("first.wav").toStdString(), "first.wav"),
                    PickedLinkedAudioFile(pickable("second.wav").toStdString(), "second.wav")};
    const SetlistTransitionStep edited({.id = "a",
                                        .type = SetlistTransitionStepType::audio,
                                        .value = 0,
                                        .audioCue = AudioCue({.type = AudioCueType::customFile,
                                                              .customFilePath = former.toStdString(),
                                                              .customFileDisplayName = "former.wav",
                                                              .volumePercent = 35})});
    // The step is stored before the dialog opens, so that the save has an existing step to change.
    runTask(controller.addTransitionStep("list", "item", edited));

    auto dialog = open(edited);
    dialog->pickCustomFile();
    // The second pick waits until the first import has shown its name, so the two imports cannot
    // overlap and the order of replacement is fixed.
    ASSERT_TRUE(eventually([&] { return dialog->state().customFileDisplayName() == "first.wav"; }));
    dialog->pickCustomFile();
    ASSERT_TRUE(eventually([&] { return dialog->state().customFileDisplayName() == "second.wav"; }));
    // Two files have been replaced by now: former.wav by the first pick, and the copy of first.wav
    // by the second.
    ASSERT_EQ(dialog->replacedFiles().size(), 2u);
    EXPECT_TRUE(QFile::exists(former)) << "nothing goes before the save";

    dialog->toggleFilePreview();
    // The third argument is the bare 0.8 from open(). Had the cue's 35 percent been multiplied in,
    // the value would be 0.28.
    EXPECT_EQ(engine.calls().back().arguments.at(2), "0.8") << "previews play at the cue factor alone";

    ASSERT_TRUE(dialog->save());
    // The storage holds three files at the save: the former one and two copies. Deleting the two
    // replaced ones leaves one, and the test waits because this may end after save() has returned.
    ASSERT_TRUE(eventually([&] { return entriesOf(folders.storage()).size() == 1; }))
        << "only the second copy stays";
    const auto cue = storedSteps().at(0).audioCue();
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->customFileDisplayName(), "second.wav");
    // The 35 comes from the edited cue; a new cue would start at 100.
    EXPECT_EQ(cue->volumePercent(), 35);
    // Follows the stored path, which proves that the one file left is the file the step points to.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(*cue->customFilePath())));
}

TEST_F(TransitionStepDialogTest, CancellingAfterAPickSavesAndDeletesNothing) {
    picker.picks = {PickedLinkedAudioFile(pickable("first.wav").toStdString(), "first.wav")};
    auto dialog = open();
    dialog->setType("audio");
    dialog->setCueType("customFile");
    EXPECT_FALSE(dialog->save()) << "a custom-file cue needs a file";
    dialog->pickCustomFile();
    ASSERT_TRUE(eventually([&] { return !dialog->state().customFilePath().isEmpty(); }));
    // Closing without a save leaves the setlist without steps, while the copy made by the pick
    // remains as the one entry in the storage.
    dialog->close();
    EXPECT_TRUE(storedSteps().empty());
    EXPECT_EQ(entriesOf(folders.storage()).size(), 1);
}

}  // namespace
}  // namespace zentrik::testing
