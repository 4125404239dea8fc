#pragma once

// What live playback reads from the metronome settings and the mixer, each
// behind a small interface so that the live controller depends on neither
// controller.

#include "core/domain/interval_settings.h"
#include "core/domain/metronome_screen_state.h"

#include <optional>

namespace zentrik {

class MetronomeSettingsSource {
public:
    virtual ~MetronomeSettingsSource() = default;
    virtual MetronomeScreenState metronomeState() const = 0;
    // The interval settings, none when interval training is off.
    virtual std::optional<IntervalSettings> effectiveIntervalSettings() const = 0;
};

// The mixer's factors, read at the moment something plays (80 % reads 0.8).
class MixerVolumeFactors {
public:
    virtual ~MixerVolumeFactors() = default;
    virtual double songVolumeFactor() const = 0;
    virtual double cueVolumeFactor() const = 0;
    virtual double transitionVolumeFactor() const = 0;
};

}  // namespace zentrik
