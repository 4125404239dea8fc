#pragma once

#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_storage_path_provider.h"
#include "log/logger.h"

namespace zentrik {

// Stores copies in the "linked_audio" folder of the application-support folder, each named by a new
// version-4 UUID and the lower-cased extension of the chosen file's name.
class AppLinkedAudioFileStorage final : public LinkedAudioFileStorage {
public:
    explicit AppLinkedAudioFileStorage(const LinkedAudioStoragePathProvider &paths) : _paths(paths) {}

    QCoro::Task<std::string> copyToStorage(std::string sourcePath, std::string fileName) override;
    QCoro::Task<void> deleteFromStorage(std::string filePath) override;

private:
    const LinkedAudioStoragePathProvider &_paths;
    zt::log::Logger _logger{"LinkedAudioFileStorage"};
};

}  // namespace zentrik
