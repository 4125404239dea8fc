/*
 * Pins the rules that keep metronome settings within their limits, from clamped numbers to minute
 * and second edits of an interval. Most tests are tables of an input and its expected result, so a
 * changed rule shows up as single failing rows. Refused input goes through a helper that turns the
 * thrown error into text, which fixes the wording as well as the refusal. The edits take constant
 * settings and return new ones, so several rows can start from the same sample value.
 */
#include "features/metronome/metronome_settings_rules.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace metronome_rules;
using A = AccentLevel;

// Returns a fixed text when the action throws nothing, so a missing refusal fails the comparison
// with a readable message. Only exceptions derived from std::exception are turned into text;
// others pass through to the test framework.
std::string failureText(const std::function<void()> &action) {
    try {
        action();
    } catch (const std::exception &error) {
        return errorText(error);
    }
    return "no failure";
}

TEST(MetronomeSettingsRulesTest, ClampsTempoMeterAndVolume) {
    struct Case {
        // A plain function pointer lets three clamps share one table, which works only while they
        // all take and return a 64-bit integer.
        std::int64_t (*clamp)(std::int64_t);
        std::int64_t given;
        std::int64_t expected;
    };
    // The ranges are 20 to 320 for the tempo, 1 to 32 for beats per bar and 0 to 100 for the
    // volume. Both tempo limits are also given as input, to show that the bounds themselves are
    // allowed.
    for (const Case &c :
         {Case{clampBpm, 5, 20}, Case{clampBpm, 400, 320}, Case{clampBpm, 20, 20}, Case{clampBpm, 320, 320},
          Case{clampBeatsPerBar, 0, 1}, Case{clampBeatsPerBar, 40, 32}, Case{clampBeatsPerBar, 7, 7},
          Case{clampMasterVolumePercent, -3, 0}, Case{clampMasterVolumePercent, 101, 100},
          Case{clampMasterVolumePercent, 55, 55}}) {
        EXPECT_EQ(c.clamp(c.given), c.expected) << c.given;
    }
}

// Being a power of two is not enough, since 64 is refused. An accepted unit comes back unchanged,
// while a refused one throws instead of moving to the nearest allowed value as the clamps do.
TEST(MetronomeSettingsRulesTest, AcceptsOnlyTheSixBeatUnits) {
    for (const std::int64_t unit : {1, 2, 4, 8, 16, 32}) EXPECT_EQ(checkedBeatUnit(unit), unit);
    for (const std::int64_t unit : {0, 3, 64, -4}) {
        EXPECT_EQ(failureText([&] { checkedBeatUnit(unit); }),
                  "Invalid argument (beatUnit): Beat unit must be one of [1, 2, 4, 8, 16, 32].: " +
                      std::to_string(unit));
    }
}

TEST(MetronomeSettingsRulesTest, ResizesTheAccentPattern) {
    struct Case {
        std::vector<A> accents;
        std::int64_t count;
        std::vector<A> expected;
    };
    // Starts muted so that the rows can show when resizing touches the first beat.
    const std::vector<A> mutedStart{A::mute, A::low, A::normal, A::normal};
    // When the length changes, a muted first beat becomes high: four beats resized to six give
    // high, low and then normal up to the end. A first beat that is low stays low, so only mute is
    // replaced. Added beats are normal, and an empty list grows with normal beats alone, without a
    // high first one.
    for (const Case &c : {
             Case{mutedStart, 6, {A::high, A::low, A::normal, A::normal, A::normal, A::normal}},
             Case{mutedStart, 2, {A::high, A::low}},
             Case{mutedStart, 4, mutedStart},  // a matching length keeps a muted first beat
             Case{{A::low, A::high}, 3, {A::low, A::high, A::normal}},
             Case{{}, 2, {A::normal, A::normal}},
             Case{mutedStart, 1, {A::high}},
         }) {
        EXPECT_EQ(resizeAccentPattern(c.accents, c.count), c.expected) << c.count;
    }
}

TEST(MetronomeSettingsRulesTest, ReplacesOneAccentInsideTheList) {
    // The same list serves the calls below, so the replacement has to work on a copy.
    const std::vector<A> accents{A::high, A::normal, A::normal, A::normal};
    EXPECT_EQ(withAccentAt(accents, 3, A::mute), (std::vector<A>{A::high, A::normal, A::normal, A::mute}));
    EXPECT_EQ(failureText([&] { withAccentAt(accents, 4, A::low); }),
              "Invalid argument (beatIndex): Index out of range: index should be less than 4: 4");
    EXPECT_EQ(failureText([&] { withAccentAt(accents, -1, A::low); }),
              "Invalid argument (beatIndex): Index out of range: index must not be negative: -1");
    // The bound in the message is the list size, so with an empty list even index 0 is refused as
    // not less than 0.
    EXPECT_EQ(failureText([&] { withAccentAt({}, 0, A::low); }),
              "Invalid argument (beatIndex): Index out of range: index should be less than 0: 0");
}

TEST(MetronomeSettingsRulesTest, TrimsPresetNamesAndRefusesBlankOnes) {
    EXPECT_EQ(checkedPresetName("  Slow groove \t"), "Slow groove");
    // Trimming covers Unicode spaces too: U+00A0 is the no-break space and U+2003 the em space.
    // Trimming only ASCII blanks would let a name that looks empty through.
    EXPECT_EQ(checkedPresetName("\u00a0Ballad\u2003"), "Ballad");
    for (const char *blank : {"", "   ", "\u00a0\u2003"}) {
        // The message quotes the name as it was given, before trimming, so the blanks themselves
        // stand between the quotes.
        EXPECT_EQ(failureText([&] { checkedPresetName(blank); }),
                  "Invalid argument (name): Preset name must not be empty.: \"" + std::string(blank) + "\"");
    }
}

// Takes microseconds so that a row can start from a fraction of a second. The step flag is off in
// every value built here.
IntervalSettings interval(std::chrono::microseconds duration,
                          std::optional<std::chrono::microseconds> max = {}, std::int64_t step = 5) {
    return IntervalSettings(
        {.interval = duration, .bpmStepEnabled = false, .bpmStep = step, .maxDuration = max});
}

TEST(MetronomeSettingsRulesTest, EditsIntervalSettingsInWholeSeconds) {
    struct Case {
        const char *name;
        std::function<IntervalSettings(const IntervalSettings &)> edit;
        IntervalSettings from;
        IntervalSettings expected;
    };
    const IntervalSettings ninety = interval(90s);
    // 125s is 2:05, so minutes 5 gives 300 + 5 = 305s, and seconds 99 is clamped to 59 and gives
    // 120 + 59 = 179s. Switching the maximum on keeps an existing one and otherwise starts at
    // 600s. Without a maximum, the minute and second edits change nothing rather than create one.
    const IntervalSettings ninetyWithMax = interval(90s, 125s);
    // An edit of one field keeps the other: minutes 2 of 1:30 gives 120 + 30 = 150s, and seconds
    // 75 is clamped to 59 and gives 60 + 59 = 119s. Negative minutes count as 0. A rest below a
    // second is dropped, so 90.5s with seconds 10 becomes 70s. Minutes have no cap at an hour, and
    // the result may be 0:00.
    const Case cases[] = {
        {"minutes 2 of 1:30", [](auto &s) { return withIntervalMinutes(s, 2); }, ninety, interval(150s)},
        {"seconds 75 of 1:30", [](auto &s) { return withIntervalSeconds(s, 75); }, ninety, interval(119s)},
        {"minutes -1 of 1:30", [](auto &s) { return withIntervalMinutes(s, -1); }, ninety, interval(30s)},
        {"minutes 0 of 0:30 gives 0:00 allowed", [](auto &s) { return withIntervalMinutes(s, 0); },
         interval(30s), interval(30s)},
        {"seconds 0 of 1:00 gives 1:00", [](auto &s) { return withIntervalSeconds(s, 0); }, interval(60s),
         interval(60s)},
        {"seconds 0 of 0:30 gives 0:00", [](auto &s) { return withIntervalSeconds(s, 0); }, interval(30s),
         interval(0s)},
        {"sub-second rest dropped", [](auto &s) { return withIntervalSeconds(s, 10); }, interval(90500ms),
         interval(70s)},
        {"minutes keep beyond an hour", [](auto &s) { return withIntervalSeconds(s, 5); }, interval(90min),
         interval(90min + 5s)},
        {"step up from 99", [](auto &s) { return withIncrementedBpmStep(s); }, interval(90s, {}, 99),
         interval(90s, {}, 100)},
        {"step down from 1", [](auto &s) { return withDecrementedBpmStep(s); }, interval(90s, {}, 1),
         interval(90s, {}, 1)},
        {"step down from 0 (stored)", [](auto &s) { return withDecrementedBpmStep(s); }, interval(90s, {}, 0),
         interval(90s, {}, 1)},
        {"max on without one", [](auto &s) { return withMaximumDurationEnabled(s, true); }, ninety,
         interval(90s, 600s)},
        {"max on keeps one", [](auto &s) { return withMaximumDurationEnabled(s, true); }, ninetyWithMax,
         ninetyWithMax},
        {"max off", [](auto &s) { return withMaximumDurationEnabled(s, false); }, ninetyWithMax, ninety},
        {"max minutes without max", [](auto &s) { return withMaximumDurationMinutes(s, 5); }, ninety, ninety},
        {"max seconds without max", [](auto &s) { return withMaximumDurationSeconds(s, 5); }, ninety, ninety},
        {"max minutes 5 of 2:05", [](auto &s) { return withMaximumDurationMinutes(s, 5); }, ninetyWithMax,
         interval(90s, 305s)},
        {"max seconds 99 of 2:05", [](auto &s) { return withMaximumDurationSeconds(s, 99); }, ninetyWithMax,
         interval(90s, 179s)},
        {"max shorter than the interval is allowed", [](auto &s) { return withMaximumDurationMinutes(s, 0); },
         ninetyWithMax, interval(90s, 5s)},
    };
    // Whole settings are compared, so a row also fails when an edit disturbs a field it should
    // leave alone. Stepping down stops at 1 and also lifts a stored 0 to 1.
    for (const Case &c : cases) EXPECT_EQ(c.edit(c.from), c.expected) << c.name;

    // Checked outside the table because the helper that builds the expected values leaves the step
    // flag off.
    const IntervalSettings stepOn = withBpmStepEnabled(ninety, true);
    EXPECT_TRUE(stepOn.bpmStepEnabled());
    EXPECT_EQ(stepOn.interval(), 90s);
}

TEST(MetronomeSettingsRulesTest, DefaultIntervalSettings) {
    // Through the helper's defaults this also fixes the step at 5, with the step switched off and
    // no maximum duration.
    EXPECT_EQ(defaultIntervalSettings(), interval(60s));
}

}  // namespace
}  // namespace zentrik
