#pragma once

#include "core/files/audio_file_check.h"

namespace zentrik {

// Reads the file's header as the decoders do (the first second through
// ffmpeg for the formats it converts), off the UI thread.
class HeaderReadingAudioFileCheck final : public AudioFileCheck {
public:
    QCoro::Task<void> requirePlayable(std::string path, std::string name) const override;
};

}  // namespace zentrik
