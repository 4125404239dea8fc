#pragma once

#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"

namespace zentrik {

// Imports by copying the picked file into storage, so records do not depend on where the user keeps it.
class CopyingLinkedAudioImportService final : public LinkedAudioImportService {
public:
    explicit CopyingLinkedAudioImportService(LinkedAudioFileStorage &storage) : _storage(storage) {}

    QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile file) override;

private:
    LinkedAudioFileStorage &_storage;
};

}  // namespace zentrik
