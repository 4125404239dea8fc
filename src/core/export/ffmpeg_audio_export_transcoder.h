#pragma once

#include "core/export/ffmpeg_audio_export_client.h"
#include "core/export/offline_pcm_audio_renderer.h"
#include "core/export/progress_relay.h"
#include "core/export/work_progress.h"
#include "core/playback/wave_file_encoder.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <string>

namespace zentrik {

// Encodes one mix to an MP3 file with ffmpeg (LAME, constant 192 kbit/s): the
// mix is made block by block straight into a 16-bit WAV file (on a worker
// thread) in a work folder of its own
// ("zentrik_export_…" in the temporary directory), ffmpeg writes the MP3 to a
// hidden temporary file beside the output path, and that file is renamed over
// the output path once it exists and is not empty, so a failed run leaves an
// earlier file there whole. The work folder and any partial MP3 are removed in
// every case. UI thread.
class FfmpegAudioExportTranscoder {
public:
    // The share of the progress that mixing and writing the WAV file take;
    // ffmpeg's statistics take the rest.
    static constexpr double waveShare = 0.1;
    // How often the WAV file's writing is reported.
    static constexpr std::chrono::milliseconds progressInterval{50};

    // The WAV file's progress is polled with the factory's timers (Qt's
    // unless given).
    explicit FfmpegAudioExportTranscoder(const FfmpegAudioExportClient &client, WaveFileEncoder encoder = {},
                                         std::shared_ptr<zt::async::TimerFactory> timers = nullptr);

    // Nothing happens until the stream is iterated. Progress: strictly rising
    // values above 0 and below 1, first while the WAV file is written (up to
    // waveShare), then from ffmpeg's statistics, then 1.0 once the MP3 is in
    // place. Failures are thrown from the iteration as StateError
    // ("MP3 export was cancelled." for a cancelled run; a backing track that
    // cannot be read). The buffer is let go once its WAV file is written.
    // Cancelling, or dropping the stream, stops the mix and a running ffmpeg.
    QCoro::AsyncGenerator<double> transcodeToMp3(RenderedAudioBuffer buffer, std::string outputPath,
                                                 ExportCancellation cancellation) const;

private:
    QCoro::Task<void> _runTranscode(RenderedAudioBuffer buffer, std::string outputPath,
                                    ExportCancellation cancellation,
                                    std::shared_ptr<ProgressRelay> progress) const;
    static FfmpegCommand _buildCommand(const std::string &inputPath, const std::string &outputPath);

    const FfmpegAudioExportClient *_client;
    WaveFileEncoder _encoder;
    std::shared_ptr<zt::async::TimerFactory> _timers;
};

}  // namespace zentrik
