/*
 * Runs ffmpeg as a child process to turn its input into a WAV file, then reads that file with
 * libsndfile. Input held in memory is first written to a file, since ffmpeg is given a path. The
 * temporary folder belongs to the caller of convertWithFfmpeg() and must stay alive until the WAV
 * has been read; both decodeWithFfmpeg() overloads keep it as a local for that long. A failure at
 * any step is thrown as Error, and the folder goes with the unwinding.
 */
#include "mixer/ffmpeg_decoder.h"

#include "mixer/error.h"
#include "mixer/ffmpeg_locator.h"
#include "mixer/sndfile_decoder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <string>

namespace zt::mixer::detail {
namespace {

QString requireFfmpeg() {
    const auto program = findFfmpeg();
    if (!program) throw Error("Could not decode audio: the ffmpeg program was not found.");
    return *program;
}

void requireValid(const QTemporaryDir &folder) {
    if (!folder.isValid())
        throw Error("Could not decode audio: no temporary folder: " + folder.errorString().toStdString());
}

// ffmpeg's own reason: the last line it printed (it prints errors only).
std::string lastLine(const QByteArray &output) {
    // Searched from the end, skipping lines of nothing but white space; the answer is empty when
    // ffmpeg printed nothing.
    const QStringList lines = QString::fromLocal8Bit(output).split('\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (const QString trimmed = line->trimmed(); !trimmed.isEmpty()) return trimmed.toStdString();
    }
    return {};
}

// Waits after the kill, so that ffmpeg is gone before the caller's temporary folder is removed.
void stop(QProcess &process) {
    process.kill();
    process.waitForFinished(-1);
}

// Runs ffmpeg until it ends, its time is up, or the caller cancels.
void runFfmpeg(QProcess &process, const QString &input, const QString &output, const DecodeOptions &options,
               std::optional<std::chrono::milliseconds> length) {
    using namespace std::chrono;
    const milliseconds limit = options.ffmpegTimeLimit.value_or(ffmpegTimeLimit(QFileInfo(input).size()));
    QStringList arguments{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", input, "-vn"};
    // Given in seconds, so 1500 ms becomes "1.5". Standing after the input, it bounds the length
    // of what is written.
    if (length) arguments.append({"-t", QString::number(static_cast<double>(length->count()) / 1000.0)});
    arguments.append({"-acodec", "pcm_f32le", output});
    process.start(requireFfmpeg(), arguments);
    if (!process.waitForStarted(-1))
        throw Error("Could not decode audio: ffmpeg did not start: " + process.errorString().toStdString());
    // The time limit counts from here, once ffmpeg has started.
    const auto deadline = steady_clock::now() + limit;
    constexpr milliseconds kPoll(50);
    while (!process.waitForFinished(static_cast<int>(kPoll.count()))) {
        // waitForFinished() also answers false when the process has already ended, not just when
        // the 50 ms are up. Without this check an ended process would be polled until the deadline
        // and reported as too slow.
        if (process.state() == QProcess::NotRunning) break;
        if (options.cancelled && options.cancelled()) {
            stop(process);
            throw Error("Could not decode audio: cancelled while ffmpeg was decoding.");
        }
        if (steady_clock::now() >= deadline) {
            stop(process);
            throw Error("Could not decode audio: ffmpeg did not finish within " +
                        std::to_string(duration_cast<milliseconds>(limit).count()) + " ms and was stopped.");
        }
    }
}

}  // namespace

QString convertWithFfmpeg(const QString &input, const QTemporaryDir &folder, const DecodeOptions &options,
                          std::optional<std::chrono::milliseconds> length) {
    requireValid(folder);
    const QString output = folder.filePath("decoded.wav");
    QProcess process;
    runFfmpeg(process, input, output, options, length);
    // Both are checked because the exit code means something only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const std::string reason = lastLine(process.readAllStandardError());
        const std::string ending = process.exitStatus() != QProcess::NormalExit
                                       ? "ffmpeg ended abnormally"
                                       : "ffmpeg failed with exit code " + std::to_string(process.exitCode());
        throw Error("Could not decode audio: " +
                    (reason.empty() ? ending + "." : "ffmpeg failed: " + reason));
    }
    // The path is good only while the caller's folder exists.
    return output;
}

namespace {

DecodedAudio convert(const QString &input, const QTemporaryDir &folder, const DecodeOptions &options) {
    return decodeWithSndfile(convertWithFfmpeg(input, folder, options).toStdString());
}

}  // namespace

// Each test checks the size first, so short or empty input is simply not a match. The "ftyp" mark
// sits at offset 4, behind the box's 4-byte size. The ADTS mask ignores the version and protection
// bits: a second byte of 0xf1 gives 0xf0 and matches, while 0xfb, an MP3 frame, gives 0xf2 and
// does not.
bool needsFfmpeg(std::span<const char> head) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    if (head.size() >= 8 && std::string_view(head.data() + 4, 4) == "ftyp") return true;
    if (head.size() >= 4 && std::string_view(head.data(), 4) == "ADIF") return true;
    // ADTS: a 12-bit sync word, then the layer bits, always 00 (MPEG audio
    // frames, which share the sync word, never have 00 there).
    return head.size() >= 2 && byte(0) == 0xff && (byte(1) & 0xf6) == 0xf0;
}

DecodedAudio decodeWithFfmpeg(const std::string &path, const DecodeOptions &options) {
    const QTemporaryDir folder;
    requireValid(folder);
    return convert(QString::fromStdString(path), folder, options);
}

DecodedAudio decodeWithFfmpeg(const QByteArray &encoded, const DecodeOptions &options) {
    const QTemporaryDir folder;
    // Checked here as well as in convertWithFfmpeg(), because the input is written into the folder
    // before that runs.
    requireValid(folder);
    const QString input = folder.filePath("encoded");
    QFile file(input);
    // Flushed within the condition, so that a full disk shows up here as an error and not later as
    // a truncated input to ffmpeg.
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.flush())
        throw Error("Could not decode audio: " + file.errorString().toStdString());
    file.close();
    return convert(input, folder, options);
}

}  // namespace zt::mixer::detail
