/*
 * Builds the metronome's starting settings and derives changed copies from existing ones. Each
 * change yields a new state and leaves the old one as it was.
 */
#include "core/domain/metronome_screen_state.h"

#include "core/domain/copy_with.h"

namespace zentrik {

// The accent pattern has four entries to match beatsPerBar; interval settings and applied preset
// are left out and so start as none.
MetronomeScreenState MetronomeScreenState::initial() {
    return MetronomeScreenState({
        .bpm = 120,
        .beatsPerBar = 4,
        .beatUnit = 4,
        .subdivision = Subdivision::one,
        .clickSoundSet = ClickSoundSet::tock,
        .masterVolumePercent = 80,
        .tapTempoTapCount = 0,
        .accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal},
    });
}

MetronomeScreenState MetronomeScreenState::copyWith(MetronomeScreenStateChanges changes) const {
    Fields fields = _fields;
    // Fields are replaced independently: setting only beatsPerBar to 3 on the initial state keeps
    // all four accents.
    replaceIfGiven(fields.bpm, changes.bpm);
    replaceIfGiven(fields.beatsPerBar, changes.beatsPerBar);
    replaceIfGiven(fields.beatUnit, changes.beatUnit);
    replaceIfGiven(fields.subdivision, changes.subdivision);
    replaceIfGiven(fields.clickSoundSet, changes.clickSoundSet);
    replaceIfGiven(fields.masterVolumePercent, changes.masterVolumePercent);
    replaceIfGiven(fields.tapTempoTapCount, changes.tapTempoTapCount);
    replaceIfGiven(fields.accentPattern, changes.accentPattern);
    // An empty optional already means "keep", so setting these two to none takes the separate
    // clear flag.
    replaceOrClear(fields.intervalSettings, changes.intervalSettings, changes.clearIntervalSettings);
    replaceOrClear(fields.appliedPresetId, changes.appliedPresetId, changes.clearAppliedPresetId);
    return MetronomeScreenState(std::move(fields));
}

}  // namespace zentrik
