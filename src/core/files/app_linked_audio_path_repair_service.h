#pragma once

#include "core/files/linked_audio_path_repair_service.h"
#include "core/files/linked_audio_storage_path_provider.h"

namespace zentrik {

// Looks for a missing file by name in the documents folder, then in linked-audio storage: by the display name
// first, then by the stored file's own name. Only names are joined onto those folders, never paths.
class AppLinkedAudioPathRepairService final : public LinkedAudioPathRepairService {
public:
    explicit AppLinkedAudioPathRepairService(const LinkedAudioStoragePathProvider &paths) : _paths(paths) {}

    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override;
    bool fileExists(const std::string &path) const override;

private:
    const LinkedAudioStoragePathProvider &_paths;
};

}  // namespace zentrik
