#pragma once

#include "core/domain/linked_audio_file.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// Finds a backing track whose stored path no longer leads to a file.
class LinkedAudioPathRepairService {
public:
    virtual ~LinkedAudioPathRepairService() = default;
    // The record as it is, or a copy with a path that leads to a file. Saves nothing: a caller that wants the
    // repair to last saves the answer itself.
    virtual QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const = 0;
    // Whether a file is there: after a repair, whether the record's file was found at all.
    virtual bool fileExists(const std::string &path) const = 0;
};

}  // namespace zentrik
