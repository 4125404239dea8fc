#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/setlist.h"
#include "core/validation/validation_helpers.h"

namespace zentrik {

// Guards every write of a setlist: the title, then each item's transition
// steps in order. Raises the first failing rule's InvalidArgumentError.
class SetlistWriteValidator : public ValidationHelpers {
public:
    void validate(const Setlist &setlist) const;

private:
    // Song events share the cue rules.
    friend class SongWriteValidator;

    static void _validateStep(const SetlistTransitionStep &step);
    static void _validateAudioCue(const AudioCue &cue);
};

}  // namespace zentrik
