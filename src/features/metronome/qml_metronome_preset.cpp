#include "features/metronome/qml_metronome_preset.h"

#include "core/domain/metronome_screen_state.h"

namespace zentrik {
namespace {

MetronomePreset emptyPreset() {
    const auto initial = MetronomeScreenState::initial();
    return MetronomePreset({.id = {},
                            .name = {},
                            .bpm = initial.bpm(),
                            .beatsPerBar = initial.beatsPerBar(),
                            .beatUnit = initial.beatUnit(),
                            .subdivision = initial.subdivision(),
                            .accentPattern = initial.accentPattern(),
                            .clickSoundSet = initial.clickSoundSet(),
                            .masterVolumePercent = initial.masterVolumePercent()});
}

}  // namespace

QmlMetronomePreset::QmlMetronomePreset() : _preset(emptyPreset()) {}

QString QmlMetronomePreset::summary() const {
    return QStringLiteral("%1 BPM \u00b7 %2/%3 \u00b7 %4 pulses")
        .arg(_preset.bpm())
        .arg(_preset.beatsPerBar())
        .arg(_preset.beatUnit())
        .arg(pulseCount(_preset.subdivision()));
}

}  // namespace zentrik
