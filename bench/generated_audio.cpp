#include "generated_audio.h"

#include <QFile>
#include <QProcess>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace zentrik::bench {
namespace {

void put16(char *at, std::uint32_t value) {
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>((value >> 8) & 0xff);
}

void put32(char *at, std::uint32_t value) {
    put16(at, value & 0xffff);
    put16(at + 2, value >> 16);
}

// The canonical 44-byte header of 16-bit stereo at 44.1 kHz.
std::array<char, 44> header(std::uint32_t payloadBytes) {
    std::array<char, 44> bytes{};
    const auto tag = [&bytes](int at, const char *text) { std::copy_n(text, 4, bytes.data() + at); };
    tag(0, "RIFF");
    put32(bytes.data() + 4, payloadBytes + 36);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put32(bytes.data() + 16, 16);
    put16(bytes.data() + 20, 1);
    put16(bytes.data() + 22, 2);
    put32(bytes.data() + 24, 44100);
    put32(bytes.data() + 28, 44100 * 4);
    put16(bytes.data() + 32, 4);
    put16(bytes.data() + 34, 16);
    tag(36, "data");
    put32(bytes.data() + 40, payloadBytes);
    return bytes;
}

std::int16_t pcm(double value) {
    return static_cast<std::int16_t>(std::lround(value * 32767.0));
}

}  // namespace

void writeBackingTrack(const QString &path, double seconds) {
    const auto frames = static_cast<std::int64_t>(seconds * 44100);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the backing track");
    const auto head = header(static_cast<std::uint32_t>(frames * 4));
    file.write(head.data(), head.size());
    constexpr std::int64_t kPieceFrames = 65536;
    std::vector<char> piece(kPieceFrames * 4);
    for (std::int64_t first = 0; first < frames; first += kPieceFrames) {
        const std::int64_t count = std::min(kPieceFrames, frames - first);
        for (std::int64_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(first + i) / 44100.0;
            put16(piece.data() + 4 * i,
                  static_cast<std::uint16_t>(pcm(0.2 * std::sin(2 * std::numbers::pi * 220.0 * t))));
            put16(piece.data() + 4 * i + 2,
                  static_cast<std::uint16_t>(pcm(0.2 * std::sin(2 * std::numbers::pi * 221.5 * t))));
        }
        if (file.write(piece.data(), count * 4) != count * 4)
            throw std::runtime_error("cannot write the backing track");
    }
}

void convertWithFfmpeg(const QString &input, const QString &output) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-i", input, output});
    ffmpeg.waitForFinished(-1);
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not convert " + input.toStdString());
}

}  // namespace zentrik::bench
