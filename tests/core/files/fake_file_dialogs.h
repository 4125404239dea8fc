/*
 * Both fakes store their argument before they finish, and finish without waiting for anything, so
 * a test can read the requests as soon as the task is done.
 */
#pragma once

// Dialogs that answer what the test set and record what they were asked.

#include "core/files/linked_audio_picker_client.h"
#include "core/files/save_file_dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

class FakeLinkedAudioPickerClient final : public LinkedAudioPickerClient {
public:
    QCoro::Task<std::optional<LinkedAudioPickerResult>> pickAudioFile(
        std::vector<std::string> extensions) const override {
        requests.push_back(std::move(extensions));
        co_return answer;
    }

    // Unset until a test fills it, which the caller sees as a cancelled dialog; it is kept for
    // later calls.
    std::optional<LinkedAudioPickerResult> answer;
    // Mutable because the overridden method is const but still has to record.
    mutable std::vector<std::vector<std::string>> requests;
};

class FakeSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions options) const override {
        requests.push_back(std::move(options));
        co_return answer;
    }

    std::optional<std::string> answer;
    mutable std::vector<SaveFileDialogOptions> requests;
};

}  // namespace zentrik::testing
