/*
 * Runs the controller against a fake engine, picker and importer, then reads the outcome from the
 * dialog's model, the engine's call records, the message signal and the captured log. The fixture
 * starts the engine, and open() builds a dialog on the shared fakes. Tests that need a finished
 * operation pass its task to runTask, while previewVoice is called bare so that speech is still
 * under way when the dialog is closed or stopped. Fake voices, failures and picked files must be
 * set up before the operation that meets them.
 */
#include "features/song_dialogs/song_event_dialog_controller.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_linked_audio_files.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace zentrik {
namespace {

using testing::FakeAudioEngine;
using testing::FakeLinkedAudioImportService;
using testing::FakeLinkedAudioPicker;
using testing::LogCapture;
using testing::runTask;

TextToSpeechVoice voiceOf(std::string name, std::string identifier) {
    return TextToSpeechVoice({std::move(name), "en-GB", std::move(identifier)});
}

// The spaces around "count" are there for a reason: the preview test expects the engine to get the
// trimmed text.
SongEvent voiceEvent(std::string voice) {
    return SongEvent({"e", 1, "Go",
                      AudioCue({.type = AudioCueType::voice,
                                .voiceText = " count ",
                                .voiceIdentifier = std::move(voice),
                                .volumePercent = 50}),
                      0});
}

// The path already lies under /storage, so a test can tell this file from a newly imported one.
SongEvent fileEvent() {
    return SongEvent({"e", 1, "Go",
                      AudioCue({.type = AudioCueType::customFile,
                                .customFilePath = "/storage/a.m4a",
                                .customFileDisplayName = "a.m4a",
                                .volumePercent = 50}),
                      0});
}

// Both texts must match exactly, so rewording a log message in the controller fails the tests that
// look for it.
bool logged(const LogCapture &logs, const std::string &logger, const std::string &message) {
    const auto records = logs.records();
    return std::any_of(records.begin(), records.end(), [&](const auto &record) {
        return record.loggerName == logger && record.message == message;
    });
}

class SongEventDialogControllerTest : public ::testing::Test {
protected:
    void SetUp() override { runTask(engine.initialize()); }
    // The dialog comes back in a unique_ptr so that a test can destroy it early and still question
    // the engine. An empty event opens the dialog with nothing to edit.
    std::unique_ptr<SongEventDialogController> open(std::optional<SongEvent> event) {
        return std::make_unique<SongEventDialogController>(
            SongEventDialogModel(std::move(event), 8),
            SongEventDialogController::Services{engine, picker, importer, 0.5});
    }
    // Counts from the engine's whole record, setup included, so a result of 0 means nothing has
    // stopped the engine since it was made.
    long stops() const {
        const auto operations = engine.operations();
        return std::count(operations.begin(), operations.end(), "stop");
    }

    FakeAudioEngine engine;
    FakeLinkedAudioPicker picker;
    FakeLinkedAudioImportService importer;
    LogCapture logs;
};

TEST_F(SongEventDialogControllerTest, AnUnknownVoiceFallsBackToDefaultOnceTheVoicesArrive) {
    engine.setVoices({voiceOf("Alex", "alex")});
    auto dialog = open(voiceEvent("gone"));
    runTask(dialog->loadAvailableVoices());
    EXPECT_EQ(dialog->model().voice(), std::nullopt);
    EXPECT_TRUE(dialog->model().showsVoiceChoice());
    // The fallback has to reach the saved cue as well, or the missing voice would be stored again.
    EXPECT_EQ(dialog->model().save()->audioCue()->voiceIdentifier(), std::nullopt);

    // The counterpart: a voice that is in the list survives the same loading.
    auto known = open(voiceEvent("alex"));
    runTask(known->loadAvailableVoices());
    EXPECT_EQ(known->model().voice(), "alex");
}

TEST_F(SongEventDialogControllerTest, FailedVoiceLoadingShowsTheErrorTextAndKeepsTheVoice) {
    engine.gate("getAvailableVoices").failWith(StateError("no speech"));
    auto dialog = open(voiceEvent("alex"));
    runTask(dialog->loadAvailableVoices());
    EXPECT_EQ(dialog->model().voiceError(), "Voice cues are not available on this device.");
    EXPECT_FALSE(dialog->model().showsVoiceChoice());
    // A failed load says nothing about which voices exist, so it must not drop the choice as a
    // loaded list without "alex" would.
    EXPECT_EQ(dialog->model().voice(), "alex");
    EXPECT_TRUE(logged(logs, "SongEventDialogController", "Failed to load available voices."));
}

TEST_F(SongEventDialogControllerTest, AnEngineNotStartedGivesNoVoicesNoErrorAndNoChoice) {
    // SetUp has already started the engine, so it is disposed here to get one that is not running.
    runTask(engine.dispose());
    auto dialog = open(voiceEvent("alex"));
    runTask(dialog->loadAvailableVoices());
    EXPECT_FALSE(dialog->model().showsVoiceChoice());
    EXPECT_EQ(dialog->model().voiceError(), std::nullopt);
}

TEST_F(SongEventDialogControllerTest, ClosingDuringAPreviewStopsTheEngineExactlyOnce) {
    auto dialog = open(voiceEvent("alex"));
    // Not awaited, so the speech is still running when the dialog closes.
    dialog->previewVoice();
    EXPECT_TRUE(dialog->isPreviewingVoice());
    EXPECT_EQ(engine.calls().back(), (testing::AudioEngineCall{"speakCue", {"count", "alex"}}));
    dialog->close();
    // Closing and destroying both happen during the preview, yet together they may stop the engine
    // only once.
    dialog.reset();
    EXPECT_EQ(stops(), 1);
    // The speech ends after its dialog is gone; this must neither stop the engine again nor reach
    // into the destroyed dialog.
    engine.finishSpeech();
    EXPECT_EQ(stops(), 1);
}

TEST_F(SongEventDialogControllerTest, ClosingAfterAFilePreviewStartedLeavesTheFilePlaying) {
    auto dialog = open(fileEvent());
    // The task ends once playback has started, not when the file has played out, so the flag is
    // already down.
    runTask(dialog->runCustomFilePreview());
    EXPECT_FALSE(dialog->isPreviewingFile());
    // The volume is the cue's 50 percent times the 0.5 given in open(): 0.5 * 0.5 = 0.25.
    EXPECT_EQ(engine.calls().back(),
              (testing::AudioEngineCall{"playLinkedAudio", {"/storage/a.m4a", "0", "0.25"}}));
    // No preview is pending any more, so destruction has nothing to stop, unlike with a voice
    // still speaking.
    dialog.reset();
    EXPECT_EQ(stops(), 0);
}

TEST_F(SongEventDialogControllerTest, AFailedVoicePreviewLogsAndTellsTheUser) {
    engine.gate("speakCue").failWith(StateError("tts down"));
    auto dialog = open(voiceEvent("alex"));
    // The spy records only what is emitted after it is made, so it comes before the preview.
    QSignalSpy messages(dialog.get(), &SongEventDialogController::message);
    runTask(dialog->runVoicePreview());
    EXPECT_FALSE(dialog->isPreviewingVoice());
    // An ASSERT, because the next line indexes the first message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), "Voice preview failed. TTS is not available.");
    EXPECT_TRUE(logged(logs, "SongEventDialogController", "Failed to preview voice cue."));
}

TEST_F(SongEventDialogControllerTest, StoppingAPreviewSilencesTheEngineAndClearsTheFlag) {
    auto dialog = open(voiceEvent("alex"));
    dialog->previewVoice();
    runTask(dialog->stopPreview(true));
    EXPECT_FALSE(dialog->isPreviewingVoice());
    EXPECT_EQ(stops(), 1);
    // The preview was stopped by hand, so destroying the dialog must not add a second stop.
    dialog.reset();
    EXPECT_EQ(stops(), 1);
    engine.finishSpeech();  // the stopped speech ends after the dialog has gone
}

TEST_F(SongEventDialogControllerTest, APickedFileIsImportedAndShown) {
    picker.picked = PickedLinkedAudioFile("/home/u/take.aac", "take.aac");
    auto dialog = open(std::nullopt);
    dialog->model().setCueType(AudioCueType::customFile);
    runTask(dialog->runCustomFilePick());
    // The model takes the importer's path under /storage, not the place the user picked from.
    EXPECT_EQ(dialog->model().customFilePathText(), "/storage/take.aac");
    EXPECT_EQ(dialog->model().customFileNameText(), "take.aac");
    EXPECT_FALSE(dialog->model().isCustomFileMissing());
}

TEST_F(SongEventDialogControllerTest, ACancelledPickChangesNothing) {
    // The picker has no file set here, which stands for a cancelled pick.
    auto dialog = open(fileEvent());
    runTask(dialog->runCustomFilePick());
    EXPECT_EQ(dialog->model().customFilePathText(), "/storage/a.m4a");
}

TEST_F(SongEventDialogControllerTest, PickerAndImportFailuresReachTheUserAndTheZoneLog) {
    picker.picked = PickedLinkedAudioFile("/home/u/take.aac", "take.aac");
    importer.failure = std::make_exception_ptr(std::runtime_error("disk full"));
    auto dialog = open(fileEvent());
    QSignalSpy messages(dialog.get(), &SongEventDialogController::message);
    EXPECT_NO_THROW(runTask(dialog->runCustomFilePick()));
    // The importer's failure is still set, but the picker now fails first. The spy keeps counting
    // over both runs, hence two messages below.
    picker.failure = std::make_exception_ptr(StateError("no dialog"));
    EXPECT_NO_THROW(runTask(dialog->runCustomFilePick()));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0][0].toString().startsWith("Could not add the audio file: "));
    EXPECT_TRUE(logged(logs, "Zone", "Unhandled async error."));
    // Checked after both failures: neither may replace the file the event already had.
    EXPECT_EQ(dialog->model().customFilePathText(), "/storage/a.m4a");
}

}  // namespace
}  // namespace zentrik
