#pragma once

#include <cstdint>
#include <optional>

namespace zentrik {

// What AudioMixerState::copyWith replaces; an omitted field keeps the old value.
struct AudioMixerStateChanges {
    std::optional<std::int64_t> metronomeVolumePercent{};
    std::optional<std::int64_t> songVolumePercent{};
    std::optional<std::int64_t> cueVolumePercent{};
    std::optional<std::int64_t> transitionVolumePercent{};
};

// The four user volumes in whole percent. The record takes any value: the
// setters keep them within 0..100, while stored values are loaded as stored.
class AudioMixerState {
public:
    struct Fields {
        // Volume of every click variant in the audio engine.
        std::int64_t metronomeVolumePercent;
        // Factor on the linked backing track in live playback.
        std::int64_t songVolumePercent;
        // Factor on bar cues, the interval signal and cue previews.
        std::int64_t cueVolumePercent;
        // Factor on audio-cue transition steps.
        std::int64_t transitionVolumePercent;
        bool operator==(const Fields &) const = default;
    };

    static constexpr std::int64_t defaultVolumePercent = 80;

    explicit AudioMixerState(Fields fields) : _fields(fields) {}

    // All four at the default.
    static AudioMixerState initial() {
        return AudioMixerState({.metronomeVolumePercent = defaultVolumePercent,
                                .songVolumePercent = defaultVolumePercent,
                                .cueVolumePercent = defaultVolumePercent,
                                .transitionVolumePercent = defaultVolumePercent});
    }

    std::int64_t metronomeVolumePercent() const { return _fields.metronomeVolumePercent; }
    std::int64_t songVolumePercent() const { return _fields.songVolumePercent; }
    std::int64_t cueVolumePercent() const { return _fields.cueVolumePercent; }
    std::int64_t transitionVolumePercent() const { return _fields.transitionVolumePercent; }

    AudioMixerState copyWith(const AudioMixerStateChanges &changes = {}) const {
        return AudioMixerState({
            .metronomeVolumePercent = changes.metronomeVolumePercent.value_or(_fields.metronomeVolumePercent),
            .songVolumePercent = changes.songVolumePercent.value_or(_fields.songVolumePercent),
            .cueVolumePercent = changes.cueVolumePercent.value_or(_fields.cueVolumePercent),
            .transitionVolumePercent =
                changes.transitionVolumePercent.value_or(_fields.transitionVolumePercent),
        });
    }

    const Fields &fields() const { return _fields; }
    bool operator==(const AudioMixerState &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
