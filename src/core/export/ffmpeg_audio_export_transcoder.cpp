/*
 * Makes an MP3 from a mix in two stages: a worker thread mixes into a temporary WAV file, then the
 * client has ffmpeg encode that to a partial file, which is renamed to the output path.
 * transcodeToMp3 starts _runTranscode and yields what arrives in a ProgressRelay, while
 * closeWhenDone sends the run's end or exception through the same relay. Both stages report
 * through one RisingProgress and watch one cancellation.
 */
#include "core/export/ffmpeg_audio_export_transcoder.h"

#include "async/run_in_background.h"
#include "core/errors.h"
#include "core/export/mixed_wave_file.h"
#include "log/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace zentrik {
namespace {

using std::chrono::microseconds;

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("FfmpegAudioExportTranscoder");
    return instance;
}

// The progress values of one run: only rising ones below 1 reach the stream,
// since 1.0 means the MP3 is in place.
class RisingProgress {
public:
    explicit RisingProgress(std::shared_ptr<ProgressRelay> relay) : _relay(std::move(relay)) {}
    void push(double value) {
        // _last starts at 0, so early polls that read 0 are dropped too. Statistics for the full
        // length give 0.1 + 0.9 * 1 = 1.0 and stop here.
        if (value <= _last || value >= 1.0) return;
        _last = value;
        _relay->push(value);
    }

private:
    std::shared_ptr<ProgressRelay> _relay;
    double _last = 0.0;
};

// The MP3 while ffmpeg writes it: a hidden file beside the output, removed
// unless it has been moved into place.
class PartialMp3 {
public:
    // Placed beside the output because a rename cannot cross file systems. The random id keeps
    // runs into one folder apart, and ffmpeg picks the output format from the .mp3 ending.
    explicit PartialMp3(const QString &folder)
        : _path(folder + "/.zentrik_mp3_" + QUuid::createUuid().toString(QUuid::Id128) + ".mp3") {}
    PartialMp3(const PartialMp3 &) = delete;
    PartialMp3 &operator=(const PartialMp3 &) = delete;
    ~PartialMp3() {
        if (!_path.isEmpty()) QFile::remove(_path);
    }

    const QString &path() const { return _path; }

    // Replaces whatever is at `destination` in one step.
    void moveTo(const std::string &destination) {
        std::error_code error;
        std::filesystem::rename(_path.toStdString(), destination, error);
        if (error) throw StateError("Could not move the MP3 file to " + destination + ": " + error.message());
        // Cleared only after a successful rename; on the throw above, the path is still set and
        // the destructor removes the file.
        _path.clear();
    }

private:
    QString _path;
};

}  // namespace

// Keeps only the client's address, so the client must outlive this object and its streams.
FfmpegAudioExportTranscoder::FfmpegAudioExportTranscoder(const FfmpegAudioExportClient &client,
                                                         WaveFileEncoder encoder,
                                                         std::shared_ptr<zt::async::TimerFactory> timers)
    : _client(&client),
      _encoder(encoder),
      _timers(timers ? std::move(timers) : std::make_shared<zt::async::QtTimerFactory>()) {}

QCoro::AsyncGenerator<double> FfmpegAudioExportTranscoder::transcodeToMp3(
    RenderedAudioBuffer buffer, std::string outputPath, ExportCancellation cancellation) const {
    // The run has a cancellation of its own, so that dropping the stream stops
    // it too.
    const ExportCancellation run;
    // Works one way: the caller's cancellation cancels `run`, but dropping this stream leaves the
    // caller's cancellation alone.
    const auto forward = cancellation.onCancel([run] { run.cancel(); });
    // A QCoro task runs on after its Task object is destroyed, so without this a dropped stream
    // would leave the mix or ffmpeg working.
    const CancelOnExit stopWhenDropped(run);
    const auto progress = std::make_shared<ProgressRelay>();
    // The task starts at once, before the first next(), and the relay keeps what it pushes until
    // then. The loop below ends on an empty optional, not on a value of zero.
    const QCoro::Task<void> work =
        closeWhenDone(_runTranscode(std::move(buffer), std::move(outputPath), run, progress), progress);
    while (auto value = co_await progress->next()) co_yield *value;
}

QCoro::Task<void> FfmpegAudioExportTranscoder::_runTranscode(RenderedAudioBuffer buffer,
                                                             std::string outputPath,
                                                             ExportCancellation cancellation,
                                                             std::shared_ptr<ProgressRelay> progress) const {
    // Lives in the coroutine's frame, so input.wav lasts across both waits below.
    const QTemporaryDir workFolder(QDir::tempPath() + "/zentrik_export_XXXXXX");
    if (!workFolder.isValid())
        throw StateError("Could not create a work folder for the MP3 export: " +
                         workFolder.errorString().toStdString());
    const QString inputPath = workFolder.filePath("input.wav");
    const QString outputFolder = QFileInfo(QString::fromStdString(outputPath)).absolutePath();
    if (!QDir().mkpath(outputFolder))
        throw StateError("Could not create the folder " + outputFolder.toStdString());

    // Both figures are read here because the buffer is moved into the worker's lambda below.
    const microseconds duration = buffer.duration();
    const std::int64_t sampleCount = buffer.sampleCount();
    const auto rising = std::make_shared<RisingProgress>(progress);
    // Shared by the worker, which counts frames, and the poller, which reads the fraction: a
    // half-written WAV file reports 0.5 * 0.1 = 0.05.
    const auto waveProgress = std::make_shared<WorkProgress>();
    std::optional<ProgressPoller> wavePoller;
    wavePoller.emplace(
        *_timers, progressInterval, [waveProgress] { return waveProgress->fraction(); },
        [rising](double fraction) { rising->push(fraction * waveShare); });
    auto writing = zt::async::runInBackground(
        [encoder = _encoder, buffer = std::move(buffer), inputPath, cancellation, waveProgress] {
            return writeMixedWaveFile(encoder, buffer, inputPath, cancellation, *waveProgress);
        });
    const std::int64_t byteCount = co_await std::move(writing);
    wavePoller.reset();
    logger().info("WAV written: " + inputPath.toStdString() + " (" + std::to_string(byteCount) +
                  " bytes, duration=" + std::to_string(duration.count() / 1000) +
                  "ms, samples=" + std::to_string(sampleCount) + ")");

    // Created before ffmpeg starts, so any throw from here on removes what it has written.
    PartialMp3 partial(outputFolder);
    const FfmpegCommand command = _buildCommand(inputPath.toStdString(), partial.path().toStdString());
    logger().info("FFmpeg command: " + command.text());
    auto onStatistics = [rising, duration](std::chrono::milliseconds done) {
        // A mix of no length has no ratio to report. Otherwise 30 s done of 60 s gives 0.1 + 0.9 *
        // 0.5 = 0.55.
        if (duration <= microseconds::zero()) return;
        const double encoded = std::clamp(
            static_cast<double>(microseconds(done).count()) / static_cast<double>(duration.count()), 0.0,
            1.0);
        rising->push(waveShare + (1.0 - waveShare) * encoded);
    };
    const FfmpegTranscodeResult result = co_await _client->execute(command, onStatistics, cancellation);

    if (std::holds_alternative<FfmpegTranscodeCancelled>(result))
        throw StateError("MP3 export was cancelled.");
    if (const auto *failure = std::get_if<FfmpegTranscodeFailure>(&result))
        throw StateError(ffmpegFailureMessage(*failure, "FFmpeg MP3 export"));
    // Looked up only after the run, so that the size is that of the finished file.
    const QFileInfo written(partial.path());
    const bool exists = written.exists();
    const std::int64_t size = exists ? written.size() : 0;
    logger().info(std::string("FFmpeg success: output exists=") + (exists ? "true" : "false") +
                  ", size=" + std::to_string(size) + " bytes");
    if (!exists || size == 0)
        throw StateError(std::string("FFmpeg reported success but output file is ") +
                         (exists ? "empty" : "missing") + " at " + outputPath);
    partial.moveTo(outputPath);
    // Pushed straight to the relay, since RisingProgress drops 1.0, and only after moveTo, which
    // throws when the rename fails.
    progress->push(1.0);
}

FfmpegCommand FfmpegAudioExportTranscoder::_buildCommand(const std::string &inputPath,
                                                         const std::string &outputPath) {
    // ffmpeg applies options to the file named after them, so the codec and bit rate must stand
    // between the input and the output. -y keeps it from asking before it overwrites.
    return FfmpegCommand({{"-y"},
                          {"-i"},
                          ffmpegPathArgument(inputPath),
                          {"-vn"},
                          {"-codec:a"},
                          {"libmp3lame"},
                          {"-b:a"},
                          {"192000"},
                          ffmpegPathArgument(outputPath)});
}

}  // namespace zentrik
