/*
 * Checks that a count of audio frames can be read as a microsecond clock that runs on between
 * blocks and never goes backwards. The first test feeds anchors straight to a SampleClock; the
 * others reach it through a mixer playing on a null output pumped by hand. One fake clock drives
 * mixer and device, so the expected times can be computed exactly. A test moves that clock to the
 * time the next block is due, pumps the block, and then reads; pumping before the clock has moved
 * would render the block at the wrong time.
 */
#include "mixer/sample_clock.h"

#include "mixer/mixer.h"
#include "mixer/null_output.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zt::mixer {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using zentrik::testing::FakeClock;

// The length of one block of 512 frames at 44100 Hz, about 11610 microseconds.
constexpr double kBlockMicros = 512 * 1e6 / 44100;

TEST(SampleClockTest, ExtrapolatesUpToTheHorizonAndNeverGoesBack) {
    // States that the clock reads `position` at steady time `time` and may run at most `horizon`
    // microseconds past it. With 500, 1000 and 200, steady time 1150 reads 650, and 2150 reads 700
    // instead of 1650.
    struct Anchor {
        double position;
        double time;
        double horizon;
    };
    struct Step {
        std::string what;
        microseconds advance;
        std::optional<Anchor> anchor;
        std::int64_t expected;
    };
    // The steps share one clock, so each builds on those before. After the anchor at 900, one at
    // 850 would read 850 but is held at 900; 60 us later it gives 850 + 60 = 910, which has passed
    // the held value.
    const std::vector<Step> steps = {
        {"zero before the first anchor", 1000us, std::nullopt, 0},
        {"the anchor's position at its time", 0us, Anchor{500, 1000, 200}, 500},
        {"advances with the steady clock", 150us, std::nullopt, 650},
        {"stops at the horizon", 1000us, std::nullopt, 700},
        {"a later anchor moves on", 0us, Anchor{900, 2150, 200}, 900},
        {"a position behind an earlier reading holds it", 0us, Anchor{850, 2150, 200}, 900},
        {"until the position passes it", 60us, std::nullopt, 910},
        {"parts of a microsecond round down", 0us, Anchor{1000.7, 2210, 200}, 1000},
    };
    FakeClock steady;
    SampleClock clock(steady);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        // Time moves first, because an anchor's time is the steady time after the advance.
        steady.advance(step.advance);
        if (step.anchor) clock.anchor(step.anchor->position, step.anchor->time, step.anchor->horizon);
        EXPECT_EQ(clock.now().count(), step.expected);
    }
}

class MixerSampleClockTest : public ::testing::Test {
protected:
    // Starts the mixer on a device pumped by hand whose first block is due now.
    NullOutput *startDevice(double skewPpm = 0.0) {
        // The mixer owns the output, so the returned pointer is for use only while the mixer still
        // plays on this device.
        auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, nullptr, clock.now(),
                                                   NullOutputTiming{.skewPpm = skewPpm, .steady = &clock});
        NullOutput *device = output.get();
        mixer.start(std::move(output), {});
        return device;
    }

    // Plays blocks as a device would, each at its time, reading the mixer's
    // clock every millisecond on the way: it must never go backwards.
    void playBlocks(NullOutput &device, std::int64_t blocks) {
        for (std::int64_t i = 0; i < blocks; ++i) {
            // Goes in whole milliseconds while more than one is left, then by the exact rest, so
            // the block is pumped precisely when due. A full block of 11610 us takes eleven steps
            // and a rest of about 610 us; a block due now takes none.
            while (clock.now() + 1ms < device.nextBlockTime()) {
                clock.advance(1ms);
                readMonotonic();
            }
            clock.advance(device.nextBlockTime() - clock.now());
            device.pump();
            // The reading right after a block is the critical one, since a new anchor that lies
            // behind the extrapolated time would show here.
            readMonotonic();
        }
    }

    // The last reading is kept for the whole test, so the check also spans output switches and
    // restarts.
    std::int64_t readMonotonic() {
        const std::int64_t reading = mixer.sampleClock().now().count();
        EXPECT_GE(reading, _last) << "went backwards at " << clock.now().count() << " us";
        _last = reading;
        return reading;
    }

    // Declared before the mixer, which is built from it, so that it is also destroyed after it.
    FakeClock clock;
    Mixer mixer{clock};

private:
    std::int64_t _last = 0;
};

TEST_F(MixerSampleClockTest, ReadsTheFramesRenderedExtrapolatedBetweenBlocks) {
    NullOutput &device = *startDevice();
    EXPECT_EQ(mixer.sampleClock().now().count(), 0) << "nothing rendered yet";
    for (int block = 0; block < 10; ++block) {
        SCOPED_TRACE(block);
        playBlocks(device, 1);
        clock.advance(3ms);
        // Counted from the start of the block just pumped: for block 2 that is 2 * 11610 + 3000,
        // about 26220 us.
        const double expected = block * kBlockMicros + 3000;
        EXPECT_NEAR(static_cast<double>(mixer.sampleClock().now().count()), expected, 2.0);
        EXPECT_NEAR(static_cast<double>(device.sampleClock().now().count()), expected, 1.0);
    }
}

TEST_F(MixerSampleClockTest, FollowsADeviceThatRunsFastOrSlow) {
    for (const double skewPpm : {100.0, -100.0}) {
        SCOPED_TRACE(skewPpm);
        // In the first pass nothing has been started yet, so this also relies on stop being
        // harmless for an idle mixer.
        mixer.stop();
        const auto began = clock.now();
        // The mixer's clock goes on across restarts while the new device's clock starts from zero,
        // so only the difference can be compared with the device.
        const auto readingBefore = mixer.sampleClock().now();
        NullOutput &device = *startDevice(skewPpm);
        // Ten minutes of the device's time.
        const auto blocks = static_cast<std::int64_t>(600 * 1e6 / kBlockMicros);
        // Jumps from block to block instead of using playBlocks, whose reading every millisecond
        // would add some 600000 reads per pass.
        for (std::int64_t i = 0; i < blocks; ++i) {
            clock.advance(device.nextBlockTime() - clock.now());
            device.pump();
        }
        clock.advance(5ms);
        const double played = static_cast<double>((mixer.sampleClock().now() - readingBefore).count());
        const double deviceTime = static_cast<double>(device.sampleClock().now().count());
        const double steadyTime = static_cast<double>((clock.now() - began).count());
        // The device is 60 ms ahead of (or behind) the steady clock after ten
        // minutes, and the mixer's clock keeps with the device, not the system
        // (a slow one some 75 us behind: the block clock believes a late
        // callback little).
        EXPECT_NEAR(deviceTime - steadyTime, skewPpm * 1e-6 * steadyTime, 5.0);
        // A clock that followed the steady time would be about 60000 us off, far outside this
        // tolerance.
        EXPECT_NEAR(played, deviceTime, 100.0);
    }
}

TEST_F(MixerSampleClockTest, AfterAnOutputSwitchFollowsTheNewDevice) {
    NullOutput &first = *startDevice();
    playBlocks(first, 4);
    // The new device's first block comes 30 ms after the old device's next one
    // would have: no frames play in between.
    const auto origin = first.nextBlockTime() + 30ms;
    auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, nullptr, origin,
                                               NullOutputTiming{.steady = &clock});
    NullOutput &second = *output;
    mixer.switchOutput(std::move(output));
    playBlocks(second, 10);
    // Fourteen blocks are played, 4 and 10, and the last has only just begun, so 13 * 11610, about
    // 150930 us, have passed. Counting the gap would add 30000.
    EXPECT_NEAR(static_cast<double>(readMonotonic()), 13 * kBlockMicros, 2.0)
        << "the start of the fourteenth block; the gap of the switch is not counted";
}

TEST_F(MixerSampleClockTest, GoesOnFromWhereItWasAfterARestart) {
    playBlocks(*startDevice(), 10);
    mixer.stop();
    clock.advance(1s);
    const std::int64_t stopped = readMonotonic();
    // The tenth block starts at nine block lengths and the horizon adds two, so the reading stays
    // at eleven although a whole second has gone by.
    EXPECT_NEAR(static_cast<double>(stopped), 11 * kBlockMicros, 2.0)
        << "holds two blocks past the last block's start";
    NullOutput &next = *startDevice();
    playBlocks(next, 6);
    // The new device's first block starts where the clock had stopped, so the start of its sixth
    // lies five block lengths on.
    EXPECT_NEAR(static_cast<double>(readMonotonic()), static_cast<double>(stopped) + 5 * kBlockMicros, 2.0);
}

}  // namespace
}  // namespace zt::mixer
