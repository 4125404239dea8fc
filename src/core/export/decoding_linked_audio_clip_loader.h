#pragma once

#include "core/export/linked_audio_clip_loader.h"

namespace zentrik {

// The export's loader of backing tracks: the file opened for streaming on a
// worker thread (its header checked; the MP4 family converted by ffmpeg to a
// temporary file that lives as long as the clip) as a streamed clip at
// 44,100 Hz stereo, the form the export's mixer takes. Nothing is decoded
// here: the mix reads the file block by block as it plays, so no backing
// track is ever held whole. StateError for a missing or undecodable file. (The waveform view reads files
// through WaveformOutlineLoader instead, which yields a reduced mono outline.)
class DecodingLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override;
};

}  // namespace zentrik
