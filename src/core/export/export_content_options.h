#pragma once

#include "core/domain/click_sound_set.h"

#include <cstdint>

namespace zentrik {

// What an export contains; every field is the caller's (no defaults). The two
// percentages are neither clamped nor checked.
class ExportContentOptions {
public:
    struct Fields {
        bool includeClickTrack;
        // The song's linked file when it plays in live mode (and, in a setlist,
        // when the item plays attached audio).
        bool includeLinkedAudio;
        bool includeAudioCues;
        bool includeCountIn;
        ClickSoundSet clickSoundSet;
        // Whole percents: gains percent / 100 on clicks and on cue tones.
        std::int64_t metronomeVolumePercent;
        std::int64_t cueVolumePercent;
        bool operator==(const Fields &) const = default;
    };

    explicit ExportContentOptions(Fields fields) : _fields(fields) {}

    bool includeClickTrack() const { return _fields.includeClickTrack; }
    bool includeLinkedAudio() const { return _fields.includeLinkedAudio; }
    bool includeAudioCues() const { return _fields.includeAudioCues; }
    bool includeCountIn() const { return _fields.includeCountIn; }
    ClickSoundSet clickSoundSet() const { return _fields.clickSoundSet; }
    std::int64_t metronomeVolumePercent() const { return _fields.metronomeVolumePercent; }
    std::int64_t cueVolumePercent() const { return _fields.cueVolumePercent; }

    const Fields &fields() const { return _fields; }
    bool operator==(const ExportContentOptions &) const = default;

private:
    Fields _fields;
};

// One output file, or (for a setlist) one file per section between manual
// transition steps. Compared only for identity.
enum class ExportMp3Layout { singleFile, cutOnManual };

}  // namespace zentrik
