#pragma once

// Linked audio stored in one folder (a temporary one), for the benchmarks
// that build the real storage.

#include "core/files/linked_audio_storage_path_provider.h"

#include <string>

namespace zentrik::bench {

class FolderStoragePaths final : public LinkedAudioStoragePathProvider {
public:
    explicit FolderStoragePaths(std::string folder) : _folder(std::move(folder)) {}
    QCoro::Task<std::string> getApplicationSupportPath() const override { co_return _folder; }
    QCoro::Task<std::string> getApplicationDocumentsPath() const override { co_return _folder; }

private:
    std::string _folder;
};

}  // namespace zentrik::bench
