#pragma once

#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"

#include <exception>
#include <optional>
#include <string>

namespace zentrik::testing {

// Answers the file the test chose (none: the user cancelled), or fails.
class FakeLinkedAudioPicker final : public LinkedAudioPicker {
public:
    std::optional<PickedLinkedAudioFile> picked;
    std::exception_ptr failure;

    QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() const override {
        if (failure) std::rethrow_exception(failure);
        co_return picked;
    }
};

// "Imports" into a storage folder by answering the file under `storageFolder`
// with its own name, or fails.
class FakeLinkedAudioImportService final : public LinkedAudioImportService {
public:
    std::string storageFolder = "/storage/";
    std::exception_ptr failure;

    QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile file) override {
        if (failure) std::rethrow_exception(failure);
        co_return PickedLinkedAudioFile(storageFolder + file.name(), file.name());
    }
};

}  // namespace zentrik::testing
