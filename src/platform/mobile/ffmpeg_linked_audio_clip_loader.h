#pragma once

#include "core/export/ffmpeg_audio_export_client.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/export/wave_file_decoder.h"

namespace zentrik {

// The mobile variant's loader of backing tracks: ffmpeg decodes the whole file
// to a 44,100 Hz 16-bit stereo WAV file in a fresh folder of the temporary
// directory ("zentrik_linked_audio_…"), which is read and then removed in
// every case. StateError for a cancelled or failed run. UI thread.
class FfmpegLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    explicit FfmpegLinkedAudioClipLoader(const FfmpegAudioExportClient &client, WaveFileDecoder decoder = {})
        : _client(client), _decoder(decoder) {}

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override;

private:
    static FfmpegCommand _buildCommand(const std::string &inputPath, const std::string &outputPath);

    const FfmpegAudioExportClient &_client;
    WaveFileDecoder _decoder;
};

}  // namespace zentrik
