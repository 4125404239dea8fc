#pragma once

#include "core/files/picked_linked_audio_file.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// Brings a picked audio file into the application's storage.
class LinkedAudioImportService {
public:
    virtual ~LinkedAudioImportService() = default;
    // Answers the stored copy's path with the picked file's name.
    virtual QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile file) = 0;
};

}  // namespace zentrik
