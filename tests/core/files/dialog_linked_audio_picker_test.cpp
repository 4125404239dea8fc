/*
 * Checks what the picker asks its client for, and how it turns the client's answer into a picked
 * file, none or an error. The fake client replaces the system dialog, so a test sets the answer
 * first and then runs the picker's task to its end.
 */
#include "core/files/dialog_linked_audio_picker.h"
#include "core/errors.h"
#include "fake_file_dialogs.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::runTask;

class DialogLinkedAudioPickerTest : public ::testing::Test {
protected:
    testing::FakeLinkedAudioPickerClient client;
    DialogLinkedAudioPicker picker{client};
};

TEST_F(DialogLinkedAudioPickerTest, OffersTheNineAudioExtensionsInOrder) {
    runTask(picker.pickAudioFile());

    // The outer list holds one entry per request, so this also checks that the client is asked
    // exactly once.
    const std::vector<std::vector<std::string>> expected{
        {"aac", "aif", "aiff", "flac", "m4a", "mp3", "mp4", "ogg", "wav"}};
    EXPECT_EQ(client.requests, expected);
}

TEST_F(DialogLinkedAudioPickerTest, CancellingAnswersNone) {
    EXPECT_EQ(runTask(picker.pickAudioFile()), std::nullopt);
}

TEST_F(DialogLinkedAudioPickerTest, AnswersTheChosenFile) {
    client.answer = LinkedAudioPickerResult{"/music/Intro Take 2.WAV", "Intro Take 2.WAV"};

    EXPECT_EQ(runTask(picker.pickAudioFile()),
              PickedLinkedAudioFile("/music/Intro Take 2.WAV", "Intro Take 2.WAV"));
}

TEST_F(DialogLinkedAudioPickerTest, AChosenFileWithoutALocalPathFails) {
    // A path of nothing but whitespace is refused like an empty one, even though the result
    // carries a usable name.
    for (const char *path : {"", " \t\n"}) {
        client.answer = LinkedAudioPickerResult{path, "remote.mp3"};
        try {
            runTask(picker.pickAudioFile());
            FAIL() << "expected a state error";
        } catch (const StateError &error) {
            EXPECT_EQ(error.message(), "Picked audio files must expose a local file path.");
        }
    }
}

}  // namespace
}  // namespace zentrik
