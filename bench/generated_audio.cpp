/*
 * Computes a stereo tone and streams it to disk behind a WAV header; a separate step has an ffmpeg
 * child process write a finished file in another format. The two share nothing but the file on
 * disk.
 */
#include "generated_audio.h"

#include "core/playback/wave_file_encoder.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace zentrik::bench {

void writeBackingTrack(const QString &path, double seconds) {
    const auto frames = static_cast<std::int64_t>(seconds * 44100);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the backing track");
    // Counts samples over both channels, not frames: 300 s make 13,230,000 frames, so 26,460,000
    // samples.
    const auto head = WaveFileEncoder().header(2, 2 * frames);
    file.write(head.data(), head.size());
    constexpr std::int64_t kPieceFrames = 65536;
    std::vector<float> samples(kPieceFrames * 2);
    std::vector<char> piece(kPieceFrames * 4);
    for (std::int64_t first = 0; first < frames; first += kPieceFrames) {
        // The last piece may be shorter: 300 s fill 201 whole pieces and leave 57,264 frames.
        const std::int64_t count = std::min(kPieceFrames, frames - first);
        for (std::int64_t i = 0; i < count; ++i) {
            // Time runs from the start of the file, not of the piece, so the sines continue
            // without a jump where pieces meet.
            const double t = static_cast<double>(first + i) / 44100.0;
            samples[2 * i] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 220.0 * t));
            samples[2 * i + 1] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 221.5 * t));
        }
        WaveFileEncoder::encodeSamples(std::span(samples).first(static_cast<std::size_t>(2 * count)),
                                       piece.data());
        if (file.write(piece.data(), count * 4) != count * 4)
            throw std::runtime_error("cannot write the backing track");
    }
}

void convertWithFfmpeg(const QString &input, const QString &output) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-i", input, output});
    // -1 lifts the default limit of 30 s, which a long conversion could exceed.
    ffmpeg.waitForFinished(-1);
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not convert " + input.toStdString());
}

}  // namespace zentrik::bench
