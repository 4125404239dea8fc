/*
 * Runs the click engine on simulated time, where one frame equals one millisecond. Playing the
 * TestDevice advances a shared fake clock, which fires the engine's scheduled steps. Those steps
 * hand sounds to RecordingOutput a lookahead early and send ticks through TestScheduler to the
 * callback. The tests then compare three things: the frame a sound is placed on, the time it was
 * handed over and the time its tick arrived. The last two tests check the rounding helpers for
 * intervals and frames on their own.
 */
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

// The output device as the click engine sees it: it consumes one frame a
// millisecond while it plays; a stall (a slow device, lost cycles) lets time
// pass without frames.
class TestDevice final : public MetronomeRunClock {
public:
    explicit TestDevice(FakeClock &clock) : _clock(clock) {}
    std::int64_t consumedFrames() const override { return _frames; }
    std::int64_t sampleRate() const override { return 1000; }

    void play(std::chrono::milliseconds duration) {
        // Goes one millisecond at a time and counts the frame before moving the clock, so a step
        // fired by that advance already sees the frame as consumed. A single large jump would show
        // the steps a frame count that does not match their time.
        for (auto left = duration; left > 0ms; left -= 1ms) {
            ++_frames;
            _clock.advance(1ms);
        }
    }
    void stall(std::chrono::milliseconds duration) { _clock.advance(duration); }

private:
    FakeClock &_clock;
    std::int64_t _frames = 0;
};

// Records every sound with its frame and the time it was handed over.
class RecordingOutput final : public MetronomeClickOutput {
public:
    explicit RecordingOutput(const FakeClock &clock) : _clock(clock) {}

    void playHighBeat(std::int64_t frame) override { record("H", frame); }
    void playNormalBeat(std::int64_t frame) override { record("N", frame); }
    void playLowBeat(std::int64_t frame) override { record("L", frame); }
    void playSubdivisionPulse(std::int64_t frame) override { record("s", frame); }
    void cancelPendingPulses() override { ++cancels; }

    std::vector<std::string> sounds;
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> handedOverAt;  // milliseconds
    int cancels = 0;
    bool failing = false;

private:
    void record(const char *sound, std::int64_t frame) {
        // Throws before anything is stored, so a failed sound leaves no entry and the three lists
        // keep matching indexes.
        if (failing) throw std::runtime_error("device lost");
        sounds.emplace_back(sound);
        frames.push_back(frame);
        handedOverAt.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(_clock.now()).count());
    }
    const FakeClock &_clock;
};

// The fake scheduler, whose steps may wake late (a loaded timing thread) and
// whose deliveries to the UI thread may be held (a stalled UI thread).
class TestScheduler final : public MetronomeScheduler {
public:
    explicit TestScheduler(FakeClock &clock) : _inner(clock) {}
    // Adds stepsLate to the first delay and to each delay the step answers with. With 60 ms, an
    // answer of 100 ms wakes the step after 160 ms. An empty answer passes through unchanged, so
    // the chain still ends.
    std::shared_ptr<MetronomeScheduledTask> schedule(Step step, std::chrono::microseconds delay) override {
        return _inner.schedule(
            [this, step = std::move(step)]() -> std::optional<std::chrono::microseconds> {
                const auto again = step();
                return again ? std::optional(*again + stepsLate) : std::nullopt;
            },
            delay + stepsLate);
    }
    void deliver(std::function<void()> callback) override {
        if (uiStalled)
            _held.push_back(std::move(callback));
        else
            _inner.deliver(std::move(callback));
    }
    void releaseUi() {
        uiStalled = false;
        // The held list is emptied before the loop, so a second release cannot deliver the same
        // callbacks again. They go on in the order they came.
        for (auto &callback : std::exchange(_held, {})) _inner.deliver(std::move(callback));
    }

    std::chrono::microseconds stepsLate{0};
    bool uiStalled = false;

private:
    FakeMetronomeScheduler _inner;
    std::vector<std::function<void()>> _held;
};

constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;
constexpr auto L = AccentLevel::low;
constexpr auto M = AccentLevel::mute;

MetronomeClickEngineConfig config(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit,
                                  Subdivision subdivision, std::vector<AccentLevel> accents) {
    return {bpm, beatsPerBar, beatUnit, subdivision, std::move(accents)};
}

// A click engine with a lookahead of 100 ms (100 frames) on a test device.
struct EngineRig {
    EngineRig() {
        auto owned = std::make_unique<TestScheduler>(clock);
        // The engine takes ownership of the scheduler; this plain pointer only lets a test change
        // its delays and is valid as long as the engine lives.
        scheduler = owned.get();
        engine = std::make_unique<MetronomeClickEngine>(output, device, std::move(owned), 100ms);
    }
    // The time is taken when the callback runs, not when the step sends the tick, so a held
    // delivery shows up as a later time. The callback keeps a pointer to the rig, which must
    // outlive its use.
    MetronomeClickEngine::TickCallback recordTicks() {
        return [this](const MetronomeBeatTick &tick) {
            ticks.push_back(tick);
            tickTimes.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count());
        };
    }

    // Order matters: device and output hold references to the clock, and the engine uses all
    // three. Declared after them, the engine is destroyed first.
    FakeClock clock;
    TestDevice device{clock};
    RecordingOutput output{clock};
    TestScheduler *scheduler = nullptr;
    std::unique_ptr<MetronomeClickEngine> engine;
    std::vector<MetronomeBeatTick> ticks;
    std::vector<std::int64_t> tickTimes;
};

class MetronomeClickEngineTest : public ::testing::Test, protected EngineRig {};

TEST_F(MetronomeClickEngineTest, PulsesLieOnTheGridOfFramesAndAreHandedOverALookaheadAhead) {
    device.play(50ms);
    // The device stands at frame 50, so with the lookahead of 100 the first pulse lies at 150. 120
    // BPM in quarters then puts one every 500 frames.
    engine->start(config(120, 4, 4, Subdivision::one, {H, N, N, N}), std::nullopt, recordTicks());
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{150})) << "the first pulse is placed inside start";
    EXPECT_TRUE(ticks.empty()) << "its tick comes when the device reaches it";
    device.play(2050ms);

    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "N", "N", "H"}));
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{150, 650, 1150, 1650, 2150}));
    EXPECT_EQ(output.handedOverAt, (std::vector<std::int64_t>{50, 550, 1050, 1550, 2050}));
    // The device ends at frame 2100: the fifth sound, for frame 2150, was handed over at 2050, but
    // its tick is not yet due. Hence five sounds and four ticks.
    EXPECT_EQ(tickTimes, (std::vector<std::int64_t>{150, 650, 1150, 1650}));
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0], (MetronomeBeatTick{1, 1, 1, 1, H, 120, 4, 4}));
    EXPECT_EQ(ticks[1], (MetronomeBeatTick{1, 2, 1, 1, N, 120, 4, 4}));
    // Bar 1 starts at 150 and lasts 4 x 500 frames.
    EXPECT_EQ(engine->barFrame(2), 2150);
}

TEST_F(MetronomeClickEngineTest, NeitherALateTimingThreadNorAStalledUiThreadMovesAPulse) {
    // Steps wake 60 ms late, less than the lookahead; the UI thread takes no
    // tick for a second.
    scheduler->stepsLate = 60ms;
    scheduler->uiStalled = true;
    engine->start(config(240, 4, 4, Subdivision::two, {H}), std::nullopt, recordTicks());
    device.play(1000ms);
    EXPECT_TRUE(ticks.empty());
    std::vector<std::int64_t> grid;
    // 240 BPM with two pulses a beat gives 125 frames between pulses, so the eight lie at 100 to
    // 975. The ninth belongs at 1100 and would be handed over at 1000 at the earliest, which the
    // late steps put past the end of this run.
    for (std::int64_t n = 0; n < 8; ++n) grid.push_back(100 + 125 * n);
    EXPECT_EQ(output.frames, grid);
    scheduler->releaseUi();
    device.play(1ms);
    EXPECT_EQ(ticks.size(), 8u) << "the held ticks come in order";
    // The eighth pulse is the second half of beat 4. Its accent is normal because the list names
    // only beat 1.
    EXPECT_EQ(ticks[7], (MetronomeBeatTick{1, 4, 2, 2, N, 240, 4, 4}));
}

TEST_F(MetronomeClickEngineTest, ADeviceThatStallsCarriesItsPulsesWithIt) {
    // Frames, not time: while the device plays nothing, no pulse comes nearer.
    engine->start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt, recordTicks());
    device.play(300ms);
    device.stall(700ms);
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{100})) << "frame 600 is still 300 frames away";
    device.play(1000ms);
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{100, 600, 1100}));
    // The stall lies between frames 300 and 301 and costs 700 ms, so frame 600 is reached at 1300
    // ms and frame 1100 at 1800 ms. The first tick, before the stall, keeps its time.
    EXPECT_EQ(tickTimes, (std::vector<std::int64_t>{100, 1300, 1800}));
}

TEST_F(MetronomeClickEngineTest, StopDropsWhatIsHandedOverAndNoTickFollows) {
    engine->start(config(600, 4, 4, Subdivision::one, {H}), std::nullopt,
                  [this](const MetronomeBeatTick &tick) {
                      ticks.push_back(tick);
                      // Stops the engine from inside its own tick callback, so stop must cope with
                      // being called while the engine is delivering.
                      if (tick.beat == 2) engine->stop();
                  });
    device.play(1000ms);
    // 100 ms apart: two pulses were placed ahead of the one whose tick stopped it.
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{100, 200, 300}));
    EXPECT_EQ(output.cancels, 1) << "the output drops the two still to come";
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_FALSE(engine->isRunning());
    // The chain of steps must end too: a timer left active would go on waking an engine that
    // reports itself stopped.
    EXPECT_EQ(clock.activeTimerCount(), 0u);
    engine->stop();
    EXPECT_EQ(output.cancels, 1) << "stopping a stopped engine drops nothing";
}

TEST_F(MetronomeClickEngineTest, TicksOfAnEarlierRunNeverReachANewOne) {
    scheduler->uiStalled = true;
    engine->start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt, recordTicks());
    // Pulses 100 and 600 pass while the UI is stalled, so two ticks of the first run are still
    // held when the second run starts.
    device.play(700ms);
    engine->stop();
    engine->start(config(60, 4, 4, Subdivision::one, {L}), std::nullopt, recordTicks());
    scheduler->releaseUi();
    device.play(1100ms);
    // The new run starts at frame 700 and places its pulses at 800 and 1800. Those two ticks are
    // the ones counted; had the held pair got through, there would be four and the first would
    // carry a high accent.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].accent, L);
    EXPECT_EQ(tickTimes[0], 800);
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{100, 600, 800, 1800}));
}

TEST_F(MetronomeClickEngineTest, AccentsAndSubdivisionsOfTheFirstBar) {
    struct Case {
        const char *label;
        std::int64_t beatsPerBar;
        Subdivision subdivision;
        std::vector<AccentLevel> accents;
        std::vector<std::string> firstBar;
    };
    // The expected sounds show two rules: the accent decides only the first pulse of a beat, and
    // later pulses sound as subdivisions even when the beat is muted. Beats without an entry in
    // the list play normal.
    const Case cases[] = {
        {"triplets", 2, Subdivision::three, {H, L}, {"H", "s", "s", "L", "s", "s"}},
        {"short accent list plays normal", 4, Subdivision::one, {H}, {"H", "N", "N", "N"}},
        {"muted beat keeps its subdivision", 2, Subdivision::two, {M, N}, {"s", "N", "s"}},
        {"accents past the bar are ignored", 2, Subdivision::one, {L, L, H}, {"L", "L"}},
        {"no accents at all", 3, Subdivision::one, {}, {"N", "N", "N"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh rig for each case, because the engine is left running and its frames and sounds
        // would carry over.
        EngineRig rig;
        // The first pulse is placed by start, so a bar of n pulses needs n - 1 intervals of play.
        // Two beats of triplets at 60 BPM need 5 x 333,333 µs = 1,666,665 µs, rounded up to 1667
        // ms; rounded down, the run could end just before the sixth pulse is placed.
        const auto barConfig = config(60, c.beatsPerBar, 4, c.subdivision, c.accents);
        rig.engine->start(barConfig, std::nullopt, rig.recordTicks());
        // Until the last pulse of the first bar is placed, a lookahead before it sounds.
        rig.device.play(std::chrono::ceil<std::chrono::milliseconds>(
            pulseInterval(barConfig) * (c.beatsPerBar * pulseCount(c.subdivision) - 1)));
        EXPECT_EQ(rig.output.sounds, c.firstBar);
        for (const auto &tick : rig.ticks) EXPECT_EQ(tick.pulsesPerBeat, pulseCount(c.subdivision));
    }
}

// A tick carries the accent of its beat, not of the single pulse, so a listener can show a mute on
// both halves although the second one sounds.
TEST_F(MetronomeClickEngineTest, MutedBeatIsReportedOnEveryPulse) {
    engine->start(config(60, 1, 4, Subdivision::two, {M}), std::nullopt, recordTicks());
    device.play(600ms);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].accent, M);
    EXPECT_EQ(ticks[1].accent, M);
    EXPECT_EQ(ticks[1].pulse, 2);
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{600})) << "only the subdivision sounds";
}

TEST_F(MetronomeClickEngineTest, SequenceChangesTempoOnTheCumulativeGrid) {
    const std::vector sequence{config(120, 4, 4, Subdivision::one, {H, N, N, N}),
                               config(60, 3, 4, Subdivision::one, {L, N, N})};
    engine->start(sequence.front(), sequence, recordTicks());
    device.play(6100ms);
    // Bar 1 takes 4 x 500 frames, so bar 2 starts at 2100. Its three beats of 1000 frames put bar
    // 3 at 5100. The tempo change falls exactly on the bar line, with no gap or overlap.
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{100, 600, 1100, 1600, 2100, 3100, 4100, 5100, 6100}));
    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "N", "N", "L", "N", "N", "L", "N"}))
        << "bars past the end repeat the last configuration";
    EXPECT_EQ(ticks[4], (MetronomeBeatTick{2, 1, 1, 1, L, 60, 3, 4}));
    EXPECT_EQ(ticks[7].bar, 3);
    EXPECT_EQ(engine->barFrame(1), 100);
    EXPECT_EQ(engine->barFrame(3), 5100);
    // Bar 3 starts at 5100, and bars 3 and 4 last 3000 frames each: 5100 + 6000 = 11100. The
    // answer is computed for bars that have not been played yet.
    EXPECT_EQ(engine->barFrame(5), 11100) << "bars past the end last as long as the last entry's";
}

TEST_F(MetronomeClickEngineTest, SequenceOfThreePlaysEachBarsOwnEntry) {
    const std::vector sequence{config(60, 1, 4, Subdivision::one, {H}),
                               config(60, 1, 4, Subdivision::one, {N}),
                               config(60, 1, 4, Subdivision::one, {L})};
    // The configuration argument only has to be valid: bar 1 plays the sequence's first entry.
    engine->start(config(200, 7, 8, Subdivision::one, {}), sequence, recordTicks());
    device.play(4100ms);
    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "L", "L", "L"}));
    // The tick reports the tempo of the sequence entry, not the 200 BPM of the argument.
    EXPECT_EQ(ticks[0].bpm, 60);
}

TEST_F(MetronomeClickEngineTest, ContinueWithRetunesFromTheFirstDownbeatNotYetPlaced) {
    engine->start(config(120, 2, 4, Subdivision::one, {H, N}), std::nullopt, recordTicks());
    // Bar 2's downbeat (frame 1100) is placed at 1000 ms; asked at 1020 ms,
    // the step begins with bar 3's.
    device.play(1020ms);
    engine->continueWith(config(60, 2, 4, Subdivision::one, {L, N}));
    device.play(3100ms);
    // Bar 2 is finished at the old tempo, including frame 1600, which was not yet placed when the
    // change was asked for. The new spacing of 1000 frames starts at 2100, the downbeat of what
    // would have been bar 3.
    EXPECT_EQ(output.frames, (std::vector<std::int64_t>{100, 600, 1100, 1600, 2100, 3100, 4100}));
    EXPECT_EQ(output.sounds, (std::vector<std::string>{"H", "N", "H", "N", "L", "N", "L"}));
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[4], (MetronomeBeatTick{1, 1, 1, 1, L, 60, 2, 4})) << "the downbeat becomes bar 1";
    EXPECT_EQ(ticks[6].bar, 2);
}

TEST_F(MetronomeClickEngineTest, FailuresInTheTickPathAreLoggedAndThePulsesGoOn) {
    LogCapture logs;
    int calls = 0;
    // Set before start, so even the first pulse, which start places itself, fails; start must
    // still return normally and leave the engine running.
    output.failing = true;
    engine->start(config(120, 4, 4, Subdivision::one, {H}), std::nullopt, [&](const MetronomeBeatTick &) {
        ++calls;
        throw std::runtime_error("listener broke");
    });
    device.play(1100ms);
    // Ticks fall at 100, 600 and 1100 ms. Neither the lost sounds nor the exception from an
    // earlier tick may hold back a later one.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(engine->isRunning());
    const auto lines = logs.lines();
    // The sound's failure comes first because a pulse is handed over a lookahead before its tick.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "SEVERE [MetronomeClickEngine] Failed to sound the metronome pulse.\n  Error: device lost");
    EXPECT_EQ(std::ranges::count(lines,
                                 "SEVERE [MetronomeClickEngine] Metronome tick callback failed.\n  Error: "
                                 "listener broke"),
              3);
}

TEST_F(MetronomeClickEngineTest, StartRefusesBadInputAndASecondStart) {
    const auto expectInvalid = [this](const MetronomeClickEngineConfig &c,
                                      std::optional<std::vector<MetronomeClickEngineConfig>> sequence,
                                      const std::string &text) {
        try {
            engine->start(c, std::move(sequence));
            FAIL() << "accepted";
        } catch (const InvalidArgumentError &e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        // A refused start must leave the engine stopped. The following cases rely on it, since
        // they use the same engine and would otherwise get a StateError.
        EXPECT_FALSE(engine->isRunning());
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
    // The bad entry is the second one: the whole sequence is checked at the start, not when its
    // bar comes up.
    expectInvalid(valid, std::vector{valid, config(120, 4, 0, Subdivision::one, {})},
                  "Invalid argument (config.beatUnit): must be at least 1: 0");
    EXPECT_TRUE(output.sounds.empty());
    // Continuing needs a running engine, so even a valid configuration is refused here.
    EXPECT_THROW(engine->continueWith(valid), StateError);

    engine->start(valid);
    try {
        engine->start(valid);
        FAIL() << "second start accepted";
    } catch (const StateError &e) {
        EXPECT_EQ(e.message(), "Metronome click engine is already running.");
    }
    // The one sound is the first pulse of the accepted start; the refused second start added
    // nothing.
    EXPECT_EQ(output.sounds.size(), 1u);
}

// The 240,000,000 is the number of microseconds in a minute times the four quarters of a whole
// note, so the beat unit can divide it directly. 120 BPM in quarters with two pulses gives
// 240,000,000 / 960 = 250,000.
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
                // Whole numbers keep the expected value exact. For 7 BPM, unit 4 and one pulse the
                // divisor is 28, the quotient 8,571,428 and the remainder 16; twice 16 reaches 28,
                // so 8,571,429 is expected.
                const std::int64_t expected = quotient + (2 * remainder >= divisor ? 1 : 0);
                ASSERT_EQ(pulseInterval({bpm, 4, unit, subdivision, {}}).count(), expected)
                    << bpm << " BPM, unit " << unit << ", " << pulseCount(subdivision) << " pulses";
            }
        }
    }
}

// The values lie on both sides of a half: cutting off the fraction would give 0 for 12 µs, and
// rounding up would give 1 for 11 µs.
TEST(FramesOfTest, RoundsASpanToTheNearestFrame) {
    EXPECT_EQ(framesOf(500'000us, 44100), 22050);
    EXPECT_EQ(framesOf(571'429us, 44100), 25200);  // 25200.0189
    EXPECT_EQ(framesOf(11us, 44100), 0);           // 0.4851
    EXPECT_EQ(framesOf(12us, 44100), 1);           // 0.5292
    EXPECT_EQ(framesOf(73'220us, 44100), 3229);
}

}  // namespace
}  // namespace zentrik
