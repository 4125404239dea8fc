#pragma once

// The five tone cues, synthesised rather than stored: short sine tones with
// linear fades, encoded as WAV files in memory. The live engine and the export
// build them from the same table, so an export sounds like live playback.

#include "core/domain/audio_cue.h"

#include <QByteArray>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

struct AudioCueToneSpec {
    double frequency;  // hertz
    std::chrono::microseconds duration;
    // The name the tone is loaded under in the mixer.
    std::string sourceName;
    bool operator==(const AudioCueToneSpec &) const = default;
};

class AudioCueToneLibrary {
public:
    // The tone of a cue type; none for voice and customFile.
    static std::optional<AudioCueToneSpec> specFor(AudioCueType type);
    // The tone's mono samples at 44,100 Hz: amplitude 0.35, rising linearly
    // over the first twentieth and falling over the last.
    static std::vector<float> synthesize(const AudioCueToneSpec &spec);
    // The tone as a 16-bit mono 44,100 Hz WAV file.
    static QByteArray buildWaveFile(const AudioCueToneSpec &spec);
};

}  // namespace zentrik
