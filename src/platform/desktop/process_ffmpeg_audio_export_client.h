#pragma once

#include "core/export/ffmpeg_audio_export_client.h"
#include "mixer/ffmpeg_locator.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Runs the `ffmpeg` program as a child process with the command's argument
// list (never through a shell), with the parent's environment and stdin from
// the null device. The program is looked up on every run: on the search path,
// else at the fallback paths. A run counts as a success only on a normal exit
// with status 0; a crash or kill is a failure, and cancelling kills the
// process. ffmpeg reports its progress twenty times a second on standard output;
// each report's media time goes to the statistics callback. UI thread.
class ProcessFfmpegAudioExportClient final : public FfmpegAudioExportClient {
public:
    explicit ProcessFfmpegAudioExportClient(
        std::vector<std::string> fallbackPaths = zt::mixer::kFfmpegFallbackPaths)
        : _fallbackPaths(std::move(fallbackPaths)) {}

    QCoro::Task<FfmpegTranscodeResult> execute(FfmpegCommand command, StatisticsCallback onStatistics,
                                               ExportCancellation cancellation) const override;

private:
    std::optional<QString> _resolveFfmpegPath() const;

    std::vector<std::string> _fallbackPaths;
};

}  // namespace zentrik
