#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/export/export_audio_clip.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// The audio of a song's backing-track file. Only the file's path is used; its
// offset, volume and live-mode flag are the caller's. UI thread.
class LinkedAudioClipLoader {
public:
    virtual ~LinkedAudioClipLoader() = default;
    virtual QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const = 0;
};

}  // namespace zentrik
