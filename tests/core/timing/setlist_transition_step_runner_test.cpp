/*
 * Checks how a stored transition step is turned into the action to perform, and which steps are
 * refused. Tables of steps go through one runner; an action is compared as a whole, an error by
 * its name, message and value text.
 */
#include "core/timing/setlist_transition_step_runner.h"

#include "core/errors.h"

#include "song_fixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zentrik {
namespace {

using Type = SetlistTransitionStepType;
using std::chrono::microseconds;

// The fixed id matters to one expected text: the error for a missing cue reports the id, as there
// is no bad number to show.
SetlistTransitionStep step(Type type, std::int64_t value, std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep({.id = "step-7", .type = type, .value = value, .audioCue = std::move(cue)});
}

// Fields that a type does not use must neither change the action nor cause an error, such as -5 on
// a manual step or a cue on a count-in. A pause turns seconds into microseconds, 90 into 90000000,
// and zero is allowed.
TEST(SetlistTransitionStepRunnerTest, EachStepBecomesItsAction) {
    const struct {
        const char *label;
        SetlistTransitionStep step;
        SetlistTransitionAction action;
    } cases[] = {
        {"two count-in bars", step(Type::countInBars, 2), CountInBarsAction{2}},
        {"a count-in ignores a cue", step(Type::countInBars, 1, testing::toneCue()), CountInBarsAction{1}},
        {"a pause of no time", step(Type::pauseTimer, 0), PauseTimerAction{microseconds(0)}},
        {"a pause of 90 s", step(Type::pauseTimer, 90), PauseTimerAction{microseconds(90'000'000)}},
        {"a manual wait ignores its value", step(Type::manual, -5), ManualWaitAction{}},
        {"an audio step with its cue", step(Type::audio, -3, testing::toneCue()), AudioCueAction{}},
    };
    const SetlistTransitionStepRunner runner;
    for (const auto &c : cases) EXPECT_EQ(runner.buildAction(c.step), c.action) << c.label;
}

// A count-in needs at least one bar, whereas a pause is refused only below zero or when its
// microseconds do not fit in int64, as with INT64_MAX seconds.
TEST(SetlistTransitionStepRunnerTest, RefusesMalformedSteps) {
    const struct {
        SetlistTransitionStep step;
        const char *name;
        const char *message;
        const char *value;
    } cases[] = {
        {step(Type::countInBars, 0), "step.value", "count-in bars must be at least 1", "0"},
        {step(Type::countInBars, -4), "step.value", "count-in bars must be at least 1", "-4"},
        {step(Type::pauseTimer, -1), "step.value", "pause timer must not be negative", "-1"},
        {step(Type::pauseTimer, std::numeric_limits<std::int64_t>::max()), "step.value",
         "pause timer is too long", "9223372036854775807"},
        {step(Type::audio, 0), "step.audioCue", "audio transition steps require an audio cue", "\"step-7\""},
    };
    const SetlistTransitionStepRunner runner;
    for (const auto &c : cases) {
        try {
            runner.buildAction(c.step);
            ADD_FAILURE() << "no error for " << c.message << " " << c.value;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(error.name(), std::optional<std::string>(c.name));
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.valueText(), std::optional<std::string>(c.value));
        }
    }
}

// The division drops the remainder: 9223372036854 s is 9223372036854000000 microseconds, and one
// second more would pass INT64_MAX.
TEST(SetlistTransitionStepRunnerTest, TheLongestPauseFits) {
    constexpr std::int64_t seconds = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    const auto action = SetlistTransitionStepRunner().buildAction(step(Type::pauseTimer, seconds));
    EXPECT_EQ(std::get<PauseTimerAction>(action).duration, microseconds(seconds * 1'000'000));
}

}  // namespace
}  // namespace zentrik
