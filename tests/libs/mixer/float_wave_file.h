#pragma once

// A stereo 32-bit float WAV file written as is, so that a test reads back
// exactly the samples it wrote.

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace zt::mixer::testing {

inline bool writeFloatWave(const QString &path, const std::vector<float> &stereo,
                           std::uint32_t rate = 44100) {
    const auto dataBytes = static_cast<std::uint32_t>(stereo.size() * sizeof(float));
    QByteArray bytes;
    const auto add = [&bytes](const auto value) {
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    };
    bytes.append("RIFF");
    add(std::uint32_t{36} + dataBytes);
    bytes.append("WAVEfmt ");
    add(std::uint32_t{16});
    add(std::uint16_t{3});  // IEEE float
    add(std::uint16_t{2});
    add(rate);
    add(rate * 8);
    add(std::uint16_t{8});
    add(std::uint16_t{32});
    bytes.append("data");
    add(dataBytes);
    bytes.append(reinterpret_cast<const char *>(stereo.data()), static_cast<qsizetype>(dataBytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Left sample at frame i is i / 1e6, right its negative: a recording shows
// which frame of the file played where.
inline std::vector<float> rampFrames(std::int64_t frames) {
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<float>(i) * 1e-6f);
        samples.push_back(static_cast<float>(i) * -1e-6f);
    }
    return samples;
}

}  // namespace zt::mixer::testing
