/*
 * Gives the preset's QML value type its default content and its one-line summary text.
 */
#include "features/metronome/qml_metronome_preset.h"

#include "features/metronome/metronome_settings_rules.h"

namespace zentrik {
// Value types need a default constructor, so this one derives a preset from the initial screen
// state.
QmlMetronomePreset::QmlMetronomePreset()
    : _preset(metronome_rules::presetOf({}, {}, MetronomeScreenState::initial())) {}

QString QmlMetronomePreset::summary() const {
    return QStringLiteral("%1 BPM \u00b7 %2/%3 \u00b7 %4 pulses")
        .arg(_preset.bpm())
        .arg(_preset.beatsPerBar())
        .arg(_preset.beatUnit())
        .arg(pulseCount(_preset.subdivision()));
}

}  // namespace zentrik
