#include "core/metronome/metronome_click_engine.h"

#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/fake_metronome_scheduler.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using testing::FakeClock;
using testing::FakeMetronomeScheduler;
using testing::LogCapture;

// Records every sound with the fake time it was started at.
class RecordingOutput final : public MetronomeClickOutput {
public:
    explicit RecordingOutput(const FakeClock &clock) : _clock(clock) {}

    void playHighBeat(std::chrono::microseconds lateness) override { record("H", lateness); }
    void playNormalBeat(std::chrono::microseconds lateness) override { record("N", lateness); }
    void playLowBeat(std::chrono::microseconds lateness) override { record("L", lateness); }
    void playSubdivisionPulse(std::chrono::microseconds lateness) override { record("s", lateness); }

    std::vector<std::string> sounds;
    std::vector<std::int64_t> times;
    std::vector<std::int64_t> latenesses;
    bool failing = false;

private:
    void record(const char *sound, std::chrono::microseconds lateness) {
        if (failing) throw std::runtime_error("device lost");
        sounds.emplace_back(sound);
        times.push_back(_clock.now().count());
        latenesses.push_back(lateness.count());
    }
    const FakeClock &_clock;
};

class MetronomeClickEngineTest : public ::testing::Test {
protected:
    MetronomeClickEngineTest()
        : output(clock),
          engine(output, std::make_unique<FakeMetronomeScheduler>(clock),
                 std::make_unique<StopwatchMetronomeRunClock>(clock)) {}

    static MetronomeClickEngineConfig config(std::int64_t bpm, std::int64_t beatsPerBar,
                                             std::int64_t beatUnit, Subdivision subdivision,
                                             std::vector<AccentLevel> accents) {
        return {bpm, beatsPerBar, beatUnit, subdivision, std::move(accents)};
    }

    FakeClock clock;
    RecordingOutput output;
    MetronomeClickEngine engine;
    std::vector<MetronomeBeatTick> ticks;
    MetronomeClickEngine::TickCallback recordTicks = [this](const MetronomeBeatTick &tick) {
        ticks.push_back(tick);
    };
};

constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;
constexpr auto L = AccentLevel::low;
constexpr auto M = AccentLevel::mute;

TEST_F(MetronomeClickEngineTest, FourFourAt120PlaysOnTheHalfSecondGrid) {
    engine.start(config(120, 4, 4, Subdivision::one, {H, N, N, N}), std::nullopt, recordTicks);
    ASSERT_EQ(ticks.size(), 1u) << "the first pulse sounds inside start";
    clock.advance(2000ms);

    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "N", "N", "H"}));
    EXPECT_EQ(output.times, (std::vector<std::int64_t>{0, 500000, 1000000, 1500000, 2000000}));
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_EQ(ticks[1], (MetronomeBeatTick{1, 2, 1, 1, N, 120, 4, 4}));
    EXPECT_EQ(ticks[4], (MetronomeBeatTick{2, 1, 1, 1, H, 120, 4, 4}));
}

// Wakes every wait a fixed time after it is due, as a busy UI thread would.
class LateScheduler final : public MetronomeScheduler {
public:
    LateScheduler(FakeClock &clock, std::chrono::microseconds late) : _inner(clock), _late(late) {}
    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override {
        return _inner.schedule(std::move(callback), delay + _late);
    }

private:
    FakeMetronomeScheduler _inner;
    std::chrono::microseconds _late;
};

TEST_F(MetronomeClickEngineTest, EachPulseTellsTheOutputHowLateItIs) {
    engine.start(config(120, 4, 4, Subdivision::two, {H}));
    clock.advance(1000ms);
    EXPECT_EQ(output.latenesses, std::vector<std::int64_t>(5, 0)) << "on time";

    FakeClock lateClock;
    RecordingOutput lateOutput(lateClock);
    MetronomeClickEngine lateEngine(lateOutput, std::make_unique<LateScheduler>(lateClock, 3ms),
                                    std::make_unique<StopwatchMetronomeRunClock>(lateClock));
    lateEngine.start(config(120, 4, 4, Subdivision::one, {H}));
    lateClock.advance(1600ms);
    // Late by 3 ms each, never more: the grid absorbs each late wake-up.
    EXPECT_EQ(lateOutput.times, (std::vector<std::int64_t>{0, 503000, 1003000, 1503000}));
    EXPECT_EQ(lateOutput.latenesses, (std::vector<std::int64_t>{0, 3000, 3000, 3000}));
}

TEST_F(MetronomeClickEngineTest, AccentsAndSubdivisionsOfTheFirstBar) {
    struct Case {
        const char *label;
        std::int64_t beatsPerBar;
        Subdivision subdivision;
        std::vector<AccentLevel> accents;
        std::vector<std::string> firstBar;
    };
    const Case cases[] = {
        {"triplets", 2, Subdivision::three, {H, L}, {"H", "s", "s", "L", "s", "s"}},
        {"short accent list plays normal", 4, Subdivision::one, {H}, {"H", "N", "N", "N"}},
        {"muted beat keeps its subdivision", 2, Subdivision::two, {M, N}, {"s", "N", "s"}},
        {"accents past the bar are ignored", 2, Subdivision::one, {L, L, H}, {"L", "L"}},
        {"no accents at all", 3, Subdivision::one, {}, {"N", "N", "N"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FakeClock caseClock;
        RecordingOutput caseOutput(caseClock);
        MetronomeClickEngine caseEngine(caseOutput, std::make_unique<FakeMetronomeScheduler>(caseClock),
                                        std::make_unique<StopwatchMetronomeRunClock>(caseClock));
        std::vector<MetronomeBeatTick> caseTicks;
        const auto barConfig = config(60, c.beatsPerBar, 4, c.subdivision, c.accents);
        caseEngine.start(barConfig, std::nullopt,
                         [&](const MetronomeBeatTick &tick) { caseTicks.push_back(tick); });
        // Up to the last pulse of the first bar.
        caseClock.advance(pulseInterval(barConfig) * (c.beatsPerBar * pulseCount(c.subdivision) - 1));
        EXPECT_EQ(caseOutput.sounds, c.firstBar);
        for (const auto &tick : caseTicks) EXPECT_EQ(tick.pulsesPerBeat, pulseCount(c.subdivision));
    }
}

TEST_F(MetronomeClickEngineTest, MutedBeatIsReportedOnEveryPulse) {
    engine.start(config(60, 1, 4, Subdivision::two, {M}), std::nullopt, recordTicks);
    clock.advance(500ms);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].accent, M);
    EXPECT_EQ(ticks[1].accent, M);
    EXPECT_EQ(ticks[1].pulse, 2);
}

TEST_F(MetronomeClickEngineTest, SequenceChangesTempoOnTheCumulativeGrid) {
    const std::vector sequence{config(120, 4, 4, Subdivision::one, {H, N, N, N}),
                               config(60, 3, 4, Subdivision::one, {L, N, N})};
    engine.start(sequence.front(), sequence, recordTicks);
    clock.advance(6000ms);
    EXPECT_EQ(output.times, (std::vector<std::int64_t>{0, 500000, 1000000, 1500000, 2000000, 3000000, 4000000,
                                                       5000000, 6000000}));
    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "N", "N", "L", "N", "N", "L", "N"}))
        << "bars past the end repeat the last configuration";
    EXPECT_EQ(ticks[4], (MetronomeBeatTick{2, 1, 1, 1, L, 60, 3, 4}));
    EXPECT_EQ(ticks[7].bar, 3);
}

TEST_F(MetronomeClickEngineTest, SequenceOfThreePlaysEachBarsOwnEntry) {
    const std::vector sequence{config(60, 1, 4, Subdivision::one, {H}),
                               config(60, 1, 4, Subdivision::one, {N}),
                               config(60, 1, 4, Subdivision::one, {L})};
    // The configuration argument only has to be valid: bar 1 plays the sequence's first entry.
    engine.start(config(200, 7, 8, Subdivision::one, {}), sequence, recordTicks);
    clock.advance(4000ms);
    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "L", "L", "L"}));
    EXPECT_EQ(ticks[0].bpm, 60);
}

TEST_F(MetronomeClickEngineTest, StopInsideTheCallbackLeavesNothingPending) {
    engine.start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt,
                 [this](const MetronomeBeatTick &tick) {
                     ticks.push_back(tick);
                     if (tick.beat == 2) engine.stop();
                 });
    clock.advance(5000ms);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST_F(MetronomeClickEngineTest, StopInsideTheFirstTickSchedulesNothing) {
    engine.start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt,
                 [this](const MetronomeBeatTick &) { engine.stop(); });
    EXPECT_EQ(clock.activeTimerCount(), 0u);
    clock.advance(2000ms);
    EXPECT_EQ(output.sounds.size(), 1u);
}

TEST_F(MetronomeClickEngineTest, RestartInsideATickNeverDoublesTheClicks) {
    bool restarted = false;
    engine.start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt, [&](const MetronomeBeatTick &tick) {
        if (tick.beat == 2 && !restarted) {
            restarted = true;
            engine.stop();
            engine.start(config(60, 4, 4, Subdivision::one, {L}));
        }
    });
    clock.advance(3500ms);
    EXPECT_EQ(clock.activeTimerCount(), 1u);
    // H at 0, N at 500 ms, then the restarted run: L at 500 ms, N every second after it.
    EXPECT_EQ(output.times, (std::vector<std::int64_t>{0, 500000, 500000, 1500000, 2500000, 3500000}));
}

TEST_F(MetronomeClickEngineTest, FailuresInTheTickPathAreLoggedAndThePulsesGoOn) {
    LogCapture logs;
    int calls = 0;
    output.failing = true;
    engine.start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt, [&](const MetronomeBeatTick &) {
        ++calls;
        throw std::runtime_error("listener broke");
    });
    clock.advance(1000ms);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(engine.isRunning());
    const auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              "SEVERE [MetronomeClickEngine] Failed to sound the metronome pulse.\n  Error: device lost");
    EXPECT_EQ(lines[1],
              "SEVERE [MetronomeClickEngine] Metronome tick callback failed.\n  Error: listener broke");
}

TEST_F(MetronomeClickEngineTest, StartRefusesBadInputAndASecondStart) {
    const auto expectInvalid = [this](const MetronomeClickEngineConfig &c,
                                      std::optional<std::vector<MetronomeClickEngineConfig>> sequence,
                                      const std::string &text) {
        try {
            engine.start(c, std::move(sequence));
            FAIL() << "accepted";
        } catch (const InvalidArgumentError &e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_FALSE(engine.isRunning());
    };
    const auto valid = config(120, 4, 4, Subdivision::one, {});
    expectInvalid(config(0, 4, 4, Subdivision::one, {}), std::nullopt,
                  "Invalid argument (config.bpm): must be at least 1: 0");
    expectInvalid(config(120, 0, 4, Subdivision::one, {}), std::nullopt,
                  "Invalid argument (config.beatsPerBar): must be at least 1: 0");
    expectInvalid(config(120, 4, -1, Subdivision::one, {}), std::nullopt,
                  "Invalid argument (config.beatUnit): must be at least 1: -1");
    expectInvalid(valid, std::vector<MetronomeClickEngineConfig>{},
                  "Invalid argument (configSequence): must not be empty: []");
    expectInvalid(valid, std::vector{valid, config(120, 4, 0, Subdivision::one, {})},
                  "Invalid argument (config.beatUnit): must be at least 1: 0");
    EXPECT_TRUE(output.sounds.empty());

    engine.start(valid);
    try {
        engine.start(valid);
        FAIL() << "second start accepted";
    } catch (const StateError &e) {
        EXPECT_EQ(e.message(), "Metronome click engine is already running.");
    }
    EXPECT_EQ(output.sounds.size(), 1u);
}

TEST(PulseIntervalTest, MatchesExactRationalRoundingEverywhere) {
    EXPECT_EQ(pulseInterval({120, 4, 4, Subdivision::two, {}}), 250000us);
    EXPECT_EQ(pulseInterval({100, 4, 8, Subdivision::three, {}}), 100000us);
    for (std::int64_t bpm = 1; bpm <= 400; ++bpm) {
        for (const std::int64_t unit : {1, 2, 4, 8, 16, 32}) {
            for (const auto subdivision : enumValues<Subdivision>()) {
                // 240,000,000 / (bpm x unit x pulses), halves rounded up.
                const std::int64_t divisor = bpm * unit * pulseCount(subdivision);
                const std::int64_t quotient = 240'000'000 / divisor;
                const std::int64_t remainder = 240'000'000 % divisor;
                const std::int64_t expected = quotient + (2 * remainder >= divisor ? 1 : 0);
                ASSERT_EQ(pulseInterval({bpm, 4, unit, subdivision, {}}).count(), expected)
                    << bpm << " BPM, unit " << unit << ", " << pulseCount(subdivision) << " pulses";
            }
        }
    }
}

}  // namespace
}  // namespace zentrik
