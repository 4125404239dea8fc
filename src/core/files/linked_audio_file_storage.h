#pragma once

#include <QCoro/QCoroTask>

#include <string>

namespace zentrik {

// The application's own copies of linked audio files.
class LinkedAudioFileStorage {
public:
    virtual ~LinkedAudioFileStorage() = default;
    // Copies the file into storage under a new name that keeps the extension of `fileName`; answers the
    // stored copy's path.
    virtual QCoro::Task<std::string> copyToStorage(std::string sourcePath, std::string fileName) = 0;
    // Deletes the file when it lies inside storage; any other path is left alone.
    virtual QCoro::Task<void> deleteFromStorage(std::string filePath) = 0;
};

}  // namespace zentrik
