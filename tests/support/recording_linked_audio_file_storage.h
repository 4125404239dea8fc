#pragma once

#include "core/files/linked_audio_file_storage.h"

#include <string>
#include <vector>

namespace zentrik::testing {

// A LinkedAudioFileStorage that touches no file: it records the paths it is
// asked to delete and answers a copy with the source's path.
class RecordingLinkedAudioFileStorage final : public LinkedAudioFileStorage {
public:
    QCoro::Task<std::string> copyToStorage(std::string sourcePath, std::string) override { co_return sourcePath; }
    QCoro::Task<void> deleteFromStorage(std::string filePath) override {
        deleted.push_back(std::move(filePath));
        co_return;
    }

    std::vector<std::string> deleted;
};

}  // namespace zentrik::testing
