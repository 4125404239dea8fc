#pragma once

// The click engine's way to its sounds: the samples of one click sound set at
// their channel gains, as the audio engine had them when it made this object,
// started at frames of the output from the click engine's timing thread.

#include "core/domain/accent_level.h"

#include <cstdint>

namespace zentrik {

class ScheduledClicks {
public:
    virtual ~ScheduledClicks() = default;
    // One thread at a time (the click engine's timing thread): starts the
    // accent's sample exactly at output frame `frame`. A muted accent, a gain
    // of 0 or an engine that has stopped meanwhile starts nothing; a start
    // that the mixer refuses is logged as "Failed to play click.".
    virtual void playClick(AccentLevel accent, std::int64_t frame) = 0;
    // As playClick, with the subdivision sample ("Failed to play subdivision
    // click.").
    virtual void playSubdivisionClick(std::int64_t frame) = 0;
    // UI thread: the clicks started whose frame has not come yet never sound.
    virtual void cancelPending() = 0;
};

}  // namespace zentrik
