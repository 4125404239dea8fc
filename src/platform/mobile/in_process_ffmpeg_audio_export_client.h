#pragma once

#include "core/export/ffmpeg_audio_export_client.h"

namespace zentrik {

// The mobile variant's in-process FFmpeg. This build carries no FFmpeg
// library, so every run fails; the desktop wiring always uses
// ProcessFfmpegAudioExportClient.
class InProcessFfmpegAudioExportClient final : public FfmpegAudioExportClient {
public:
    QCoro::Task<FfmpegTranscodeResult> execute(FfmpegCommand command, StatisticsCallback onStatistics,
                                               ExportCancellation cancellation) const override;
};

}  // namespace zentrik
