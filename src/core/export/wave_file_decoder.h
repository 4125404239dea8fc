#pragma once

#include "core/export/export_audio_clip.h"

#include <QByteArray>

#include <cstdint>
#include <string>

namespace zentrik {

// Reads a whole WAV file held in memory: 16-bit PCM or 32-bit IEEE float, any
// channel count and rate, chunks in any order. Every read stays inside the
// given bytes; malformed or unsupported input is an InvalidArgumentError that
// names what is wrong. Constant and stateless.
class WaveFileDecoder {
public:
    ExportAudioClip decode(const QByteArray &bytes) const;

private:
    // A chunk's payload: where it starts (after the 8-byte header) and its
    // length as the header gives it.
    struct _WaveChunk {
        std::int64_t offset;
        std::int64_t length;
    };

    static void _requireAscii(const QByteArray &bytes, std::int64_t offset, const std::string &expected,
                              const std::string &label);
    static _WaveChunk _findChunk(const QByteArray &bytes, const std::string &id, const std::string &label);
};

}  // namespace zentrik
