#pragma once

// What a setlist transition step amounts to on an export timeline: count-in
// bars, a pause, a wait for the user or an audio cue.

#include "core/domain/setlist.h"

#include <chrono>
#include <cstdint>
#include <variant>

namespace zentrik {

struct CountInBarsAction {
    std::int64_t bars;
    bool operator==(const CountInBarsAction &) const = default;
};

struct PauseTimerAction {
    std::chrono::microseconds duration;
    bool operator==(const PauseTimerAction &) const = default;
};

struct ManualWaitAction {
    bool operator==(const ManualWaitAction &) const = default;
};

// Takes no time on the timeline; the cue itself is played from the step.
struct AudioCueAction {
    bool operator==(const AudioCueAction &) const = default;
};

// Consumers tell the actions apart by their type.
using SetlistTransitionAction =
    std::variant<CountInBarsAction, PauseTimerAction, ManualWaitAction, AudioCueAction>;

class SetlistTransitionStepRunner {
public:
    // Throws InvalidArgumentError named "step.value" for a count-in below one bar
    // or a negative (or unrepresentably long) pause, and named "step.audioCue"
    // for an audio step without a cue. The write validator refuses such steps
    // before they are stored.
    SetlistTransitionAction buildAction(const SetlistTransitionStep &step) const;
};

}  // namespace zentrik
