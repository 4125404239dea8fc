/*
 * Turns one transition step into the action variant matching its type. The type picks a builder,
 * which checks the part of the step it depends on and throws before any action exists, so a
 * returned count-in has at least one bar and a returned pause is never negative.
 */
#include "core/timing/setlist_transition_step_runner.h"

#include "core/errors.h"

#include <cstdlib>
#include <limits>

namespace zentrik {
namespace {

CountInBarsAction buildCountInBarsAction(const SetlistTransitionStep &step) {
    if (step.value() < 1)
        throw InvalidArgumentError(step.value(), "step.value", "count-in bars must be at least 1");
    return {step.value()};
}

PauseTimerAction buildPauseTimerAction(const SetlistTransitionStep &step) {
    using std::chrono::microseconds;
    // Zero passes, giving a pause of no length, unlike a count-in, which needs at least one bar.
    if (step.value() < 0)
        throw InvalidArgumentError(step.value(), "step.value", "pause timer must not be negative");
    // Nothing bounds the seconds a user types; refuse what microseconds cannot hold.
    constexpr std::int64_t kMaxSeconds = std::numeric_limits<microseconds::rep>::max() / 1'000'000;
    if (step.value() > kMaxSeconds)
        throw InvalidArgumentError(step.value(), "step.value", "pause timer is too long");
    // Converting to microseconds multiplies by 1,000,000, so 90 becomes 90,000,000; the bound
    // above must be checked first or this could overflow.
    return {std::chrono::seconds(step.value())};
}

AudioCueAction buildAudioCueAction(const SetlistTransitionStep &step) {
    if (!step.audioCue()) {
        throw InvalidArgumentError(step.id(), "step.audioCue", "audio transition steps require an audio cue");
    }
    return {};
}

}  // namespace

SetlistTransitionAction SetlistTransitionStepRunner::buildAction(const SetlistTransitionStep &step) const {
    switch (step.type()) {
        case SetlistTransitionStepType::countInBars:
            return buildCountInBarsAction(step);
        case SetlistTransitionStepType::pauseTimer:
            return buildPauseTimerAction(step);
        case SetlistTransitionStepType::manual:
            // Manual steps carry no data over, so their value is not checked.
            return ManualWaitAction{};
        case SetlistTransitionStepType::audio:
            return buildAudioCueAction(step);
    }
    // A value outside the enumeration is a broken invariant of our own code.
    std::abort();
}

}  // namespace zentrik
