/*
 * Turns a linked audio file into an export clip by way of a temporary WAV file: the FFmpeg client
 * writes it and the decoder gets its bytes. A folder, run or open that fails throws StateError
 * before the decoder is reached.
 */
#include "platform/mobile/ffmpeg_linked_audio_clip_loader.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zentrik {

QCoro::Task<ExportAudioClip> FfmpegLinkedAudioClipLoader::loadClip(LinkedAudioFile file) const {
    // Lives in the coroutine frame across the co_await; its destructor removes the folder, also
    // when an exception ends the load.
    const QTemporaryDir folder(QDir::tempPath() + "/zentrik_linked_audio_XXXXXX");
    if (!folder.isValid())
        throw StateError("Could not create a folder to decode linked audio: " +
                         folder.errorString().toStdString());
    const QString outputPath = folder.filePath("linked_audio.wav");
    const FfmpegTranscodeResult result = co_await _client.execute(
        _buildCommand(file.filePath(), outputPath.toStdString()), {}, ExportCancellation());
    if (std::holds_alternative<FfmpegTranscodeCancelled>(result))
        throw StateError("Linked audio clip decode was cancelled.");
    if (const auto *failure = std::get_if<FfmpegTranscodeFailure>(&result))
        throw StateError(ffmpegFailureMessage(*failure, "FFmpeg linked audio decode"));
    QFile output(outputPath);
    if (!output.open(QIODevice::ReadOnly))
        throw StateError("Could not read " + outputPath.toStdString() + ": " +
                         output.errorString().toStdString());
    // The whole file is held in memory: at 44,100 frames of 4 bytes a second, a minute takes about
    // 10.6 MB.
    co_return _decoder.decode(output.readAll());
}

FfmpegCommand FfmpegLinkedAudioClipLoader::_buildCommand(const std::string &inputPath,
                                                         const std::string &outputPath) {
    // -y overwrites without asking, and -vn leaves out video streams such as cover art.
    return FfmpegCommand({{"-y"},
                          {"-i"},
                          ffmpegPathArgument(inputPath),
                          {"-vn"},
                          {"-acodec"},
                          {"pcm_s16le"},
                          {"-ar"},
                          {"44100"},
                          {"-ac"},
                          {"2"},
                          ffmpegPathArgument(outputPath)});
}

}  // namespace zentrik
