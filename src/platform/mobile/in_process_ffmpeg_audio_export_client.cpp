/*
 * Answers a transcode request without running FFmpeg: one already cancelled gets the cancelled
 * result, any other a failure whose output is also logged as a warning.
 */
#include "platform/mobile/in_process_ffmpeg_audio_export_client.h"

#include "log/logger.h"

namespace zentrik {

QCoro::Task<FfmpegTranscodeResult> InProcessFfmpegAudioExportClient::execute(
    FfmpegCommand /*command*/, StatisticsCallback /*onStatistics*/, ExportCancellation cancellation) const {
    if (cancellation.isCancelled()) co_return FfmpegTranscodeCancelled{};
    const std::string reason = "In-process FFmpeg is not available in this build.";
    zt::log::Logger("FfmpegAudioExportTranscoder").warning(reason);
    co_return FfmpegTranscodeFailure{.output = reason};
}

}  // namespace zentrik
