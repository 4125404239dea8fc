#pragma once

#include "core/export/linked_audio_clip_loader.h"

namespace zentrik {

// The export's loader of backing tracks: the whole file decoded (libsndfile;
// ffmpeg for the MP4 family) and converted to 44,100 Hz stereo on a worker
// thread, the form the export's mixer takes. StateError for a missing or
// undecodable file. (The waveform view reads files through
// WaveformOutlineLoader instead, which yields a reduced mono outline.)
class DecodingLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override;
};

}  // namespace zentrik
