/*
 * Streams a mix to disk as a WAV file. The header goes first into a pending buffer, mixInto's
 * callback appends each block as 16-bit samples, and flush empties the buffer whenever it is large
 * enough. Errors from writing and from reading tracks become StateErrors with different texts;
 * others pass through.
 */
#include "core/export/mixed_wave_file.h"

#include "core/errors.h"
#include "fileio/write_all.h"
#include "mixer/error.h"

#include <QFile>

#include <string>
#include <string_view>
#include <vector>

namespace zentrik {
namespace {

// Bytes gathered before each write: a few blocks, so that writes stay few.
constexpr std::size_t kWriteBytes = 256 * 1024;

}  // namespace

std::int64_t writeMixedWaveFile(const WaveFileEncoder &encoder, const RenderedAudioBuffer &buffer,
                                const QString &path, const ExportCancellation &cancellation,
                                WorkProgress &progress) {
    QFile file(path);
    const auto fail = [&path](const std::string &reason) {
        throw StateError("Could not write " + path.toStdString() + ": " + reason);
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString().toStdString());
    const auto header = encoder.header(buffer.channelCount(), buffer.sampleCount());
    std::vector<char> pending(header.begin(), header.end());
    // Room for one block beyond the threshold, 4,096 frames * 2 channels * 2 bytes = 16,384 bytes,
    // so that appending does not reallocate.
    pending.reserve(kWriteBytes + RenderedAudioBuffer::blockFrames * 4);
    std::int64_t written = 0;
    const auto flush = [&] {
        zt::fileio::writeAll(file, std::string_view(pending.data(), pending.size()));
        written += static_cast<std::int64_t>(pending.size());
        pending.clear();
    };
    try {
        buffer.mixInto(
            [&](std::span<const float> block) {
                const std::size_t at = pending.size();
                pending.resize(at + block.size() * 2);
                WaveFileEncoder::encodeSamples(block, pending.data() + at);
                if (pending.size() >= kWriteBytes) flush();
            },
            cancellation, progress);
        // Writes the remainder below the threshold; for a mix without frames, that is just the
        // header.
        flush();
    } catch (const zt::fileio::WriteError &error) {
        fail(error.what());
    } catch (const zt::mixer::Error &error) {
        throw StateError(std::string("Could not read linked audio: ") + error.what());
    }
    return written;
}

}  // namespace zentrik
