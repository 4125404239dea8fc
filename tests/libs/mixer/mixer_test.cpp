/*
 * Drives a mixer by hand through a null output and checks the recorded samples frame by frame. The
 * fixture starts the mixer on a fake clock; a test then makes its calls and pumps blocks, so it
 * decides between which two blocks a call falls. Pumping does not move the fake clock, so a test
 * about call times has to move both. Source values are chosen so that a sample tells which source,
 * level or frame is sounding. Other tests feed the block clock with jittery reports, lose device
 * cycles and compare the warnings logged about dropouts and late starts.
 */
#include "mixer/mixer.h"

#include "mixer/block_clock.h"

#include "mixer/dropout_reporter.h"
#include "mixer/error.h"
#include "mixer/null_output.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace zt::mixer {
namespace {

using std::chrono::microseconds;
using zentrik::testing::FakeClock;
using zentrik::testing::LogCapture;

constexpr int kRate = 44100;
// This has to equal the frames the null output renders for one pumped block, because expected
// positions are computed as multiples of it.
constexpr std::int64_t kBlock = 512;
constexpr std::int64_t kRecordedBlocks = 24;

// A source whose left sample at frame i is i / 1e6 and whose right sample is
// its negative: the output shows which source frame plays where.
SampleBuffer ramp(std::int64_t frames) {
    // Frame 0 of a ramp is 0.0 in both channels and so looks like silence: the first sample that
    // can be told apart is frame 1, at 1e-6.
    SampleBuffer buffer;
    for (std::int64_t i = 0; i < frames; ++i) {
        buffer.samples.push_back(static_cast<float>(i) * 1e-6f);
        buffer.samples.push_back(static_cast<float>(i) * -1e-6f);
    }
    return buffer;
}

SampleBuffer constant(std::int64_t frames, float value) {
    return {std::vector<float>(static_cast<std::size_t>(frames) * 2, value)};
}

// The time at the middle of an output frame, so that rounding to whole
// microseconds cannot move it to a neighbour.
microseconds middleOf(std::int64_t frame) {
    // Frame 10, for example, spans about 226.8 to 249.4 µs; its middle rounds to 238 µs, well
    // inside.
    return microseconds(std::llround((static_cast<double>(frame) + 0.5) * 1e6 / kRate));
}

class MixerTest : public ::testing::Test {
protected:
    // Tests also call this to start the mixer again. They stop the mixer first, because the line
    // below frees the old recording, to which the previous output was given a plain pointer.
    void SetUp() override {
        _recording = std::make_unique<Recording>(kRecordedBlocks * kBlock);
        auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, _recording.get());
        // The pointer is taken before the move: from then on the mixer owns the output, and this
        // is only a way to pump it. It must not be used once the mixer has let go of that output.
        _output = output.get();
        mixer.start(std::move(output), {});
    }

    void pump(std::int64_t blocks = 1) { _output->pump(blocks); }
    // Starts another mixer on a null output pumped by hand.
    static NullOutput *startPumped(Mixer &other) {
        auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual);
        NullOutput *null = output.get();
        other.start(std::move(output), {});
        return null;
    }
    // Takes an absolute time and turns it into a step from the present one, so a test has to name
    // its times in rising order.
    void advanceTo(microseconds time) { clock.advance(time - clock.now()); }
    // Frames are interleaved, left at 2 * frame and right after it. The index is not checked, so
    // it has to stay below the 24 * 512 = 12288 frames of the recording.
    float left(std::int64_t frame) const { return _recording->samples()[2 * frame]; }
    float right(std::int64_t frame) const { return _recording->samples()[2 * frame + 1]; }
    // The first recorded frame that is not silent, or -1.
    std::int64_t firstSound(std::int64_t from = 0) const {
        // A frame counts as sounding if either channel is non-zero. Passing the frame after the
        // last find as the start walks through single-frame clicks one by one.
        const auto recording = _recording->samples();
        for (auto frame = from; 2 * frame < static_cast<std::int64_t>(recording.size()); ++frame)
            if (recording[2 * frame] != 0.0f || recording[2 * frame + 1] != 0.0f) return frame;
        return -1;
    }

    // The clock and the recording are declared before the mixer, so they are destroyed after it
    // and outlive the mixer and the output that refer to them.
    FakeClock clock;
    std::unique_ptr<Recording> _recording;
    Mixer mixer{clock};
    NullOutput *_output = nullptr;
};

// One row of the table test: the action runs on a mixer just started, before any block is pumped,
// and the expected frames are counted from that start.
struct Scenario {
    std::string name;
    std::function<void(Mixer &)> act;
    // Expected left channel at some frames; the right one is the same, or
    // its negative for ramp sources.
    std::vector<std::pair<std::int64_t, float>> expected;
    float rightSign = 1.0f;
};

TEST_F(MixerTest, Scenarios) {
    const std::int64_t start = mixer.latencyFrames();
    const std::vector<Scenario> scenarios = {
        {"volume scales the voice",
         [](Mixer &m) { m.play(m.addSource(constant(kBlock * 8, 0.5f)), 0.5f, false); },
         {{start - 1, 0.0f}, {start, 0.25f}, {start + 700, 0.25f}}},
        {"a paused voice is silent",
         [](Mixer &m) { m.play(m.addSource(constant(kBlock * 8, 0.5f)), 1.0f, true); },
         {{start, 0.0f}, {start + 2000, 0.0f}}},
        {"seek to 2 s starts at frame 88200",
         [](Mixer &m) {
             // The voice is created paused so that the seek is in place before it sounds. Two
             // seconds are 2 * 44100 = 88200 frames, which the ramp shows as 0.0882 at the first
             // audible frame.
             const auto voice = m.play(m.addSource(ramp(3 * kRate)), 1.0f, true);
             m.seek(voice, std::chrono::seconds(2));
             m.setPaused(voice, false);
         },
         {{start - 1, 0.0f}, {start, 88200e-6f}, {start + 10, 88210e-6f}},
         -1.0f},
        {"a negative seek plays from the start",
         [](Mixer &m) {
             const auto voice = m.play(m.addSource(ramp(3 * kRate)), 1.0f, true);
             m.seek(voice, std::chrono::seconds(1));
             // The second seek must replace the first one: had it been ignored, the output would
             // show values from frame 44100 on, not from the start of the ramp.
             m.seek(voice, std::chrono::milliseconds(-5));
             m.setPaused(voice, false);
         },
         {{start + 1, 1e-6f}, {start + 100, 100e-6f}},
         -1.0f},
        {"global volume scales the mix",
         [](Mixer &m) {
             m.setGlobalVolume(0.5f);
             m.play(m.addSource(constant(kBlock * 8, 0.5f)), 1.0f, false);
         },
         {{start, 0.25f}, {start + 1000, 0.25f}}},
        {"voices add up",
         [](Mixer &m) {
             const auto source = m.addSource(constant(kBlock * 8, 0.25f));
             m.play(source, 1.0f, false);
             // Both voices read the same source and start on the same frame: 0.25 * 1 + 0.25 * 0.5
             // = 0.375.
             m.play(source, 0.5f, false);
         },
         {{start, 0.375f}}},
    };
    for (const auto &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // All rows share one mixer object, so each begins with a stop and a volume of 1; the row
        // that sets the volume to 0.5 must not affect the one after it.
        mixer.stop();
        mixer.setGlobalVolume(1.0f);
        SetUp();
        scenario.act(mixer);
        pump(8);
        for (const auto &[frame, value] : scenario.expected) {
            // The tolerance is a tenth of a ramp step of 1e-6, so being off by a single source
            // frame fails.
            EXPECT_NEAR(left(frame), value, 1e-7f) << "frame " << frame;
            EXPECT_NEAR(right(frame), scenario.rightSign * value, 1e-7f) << "frame " << frame;
        }
    }
}

TEST_F(MixerTest, VoicesStartOnTheSampleOfTheirCallPlusTheLatency) {
    const auto click = mixer.addSource(constant(1, 0.5f));
    const std::vector<std::int64_t> callFrames = {10, 700, 1500, 2047, 2048, 3333, 5000};
    std::size_t next = 0;
    // Each call comes between two callbacks, as calls from the UI thread do.
    for (std::int64_t block = 0; block < 16; ++block) {
        // A call is made only after the block holding its frame has been rendered: the one at 700
        // comes before block 2 is pumped. 2047 and 2048 lie on either side of a block boundary, so
        // they are made one block apart yet must sound one frame apart.
        while (next < callFrames.size() && callFrames[next] < block * kBlock) {
            advanceTo(middleOf(callFrames[next++]));
            mixer.play(click, 1.0f, false);
        }
        pump();
    }
    std::int64_t from = 0;
    for (const auto frame : callFrames) {
        const auto onset = firstSound(from);
        EXPECT_EQ(onset, frame + mixer.latencyFrames());
        // The click is one frame long, so the next search starts right behind it and can find a
        // click on the very next frame.
        from = onset + 1;
    }
}

// The frames where sound starts after silence, in order.
std::vector<std::int64_t> onsets(std::span<const float> samples) {
    std::vector<std::int64_t> found;
    // Only the left channel is examined. A sound on frame 0 counts as an onset, while sounds that
    // overlap or follow each other without a silent frame show up as one.
    for (std::size_t frame = 0; 2 * frame < samples.size(); ++frame)
        if (samples[2 * frame] != 0.0f && (frame == 0 || samples[2 * frame - 2] == 0.0f))
            found.push_back(static_cast<std::int64_t>(frame));
    return found;
}

TEST_F(MixerTest, SoundsPlacedOnAFrameStartThereAndLateOnesStartAtOnceAndAreCounted) {
    // Handed over ahead of their frames, from the control thread (with a
    // handle, a paused voice resumed) and from the scheduling thread; then
    // one of each after its frame has passed.
    const auto click = mixer.addSource(constant(1, 0.5f));
    const auto track = mixer.play(mixer.addSource(constant(1, 0.25f)), 1.0f, true);
    const auto scheduled = mixer.scheduledSource(click);
    mixer.playAt(click, 1.0f, 700);
    mixer.resumeAt(track, 2 * kBlock + 5);
    // 1535 is the last frame of block 2, and 1029 above lies a few frames into the same block:
    // starts must land inside a block, not just on its first frame.
    EXPECT_TRUE(mixer.startAt(scheduled, 1.0f, 3 * kBlock - 1));
    EXPECT_TRUE(mixer.startAt(scheduled, 1.0f, 5000));
    pump(4);
    EXPECT_EQ(mixer.lateStartCount(), 0u);
    // 2048 frames have been rendered, so frames 100 and 200 are both past. The two late clicks
    // start together at 4 * kBlock and give one onset in the list below, which is why the late
    // count is needed to see both.
    mixer.playAt(click, 1.0f, 100);
    EXPECT_TRUE(mixer.startAt(scheduled, 1.0f, 200));
    pump(6);
    EXPECT_EQ(onsets(_recording->samples()),
              (std::vector<std::int64_t>{700, 2 * kBlock + 5, 3 * kBlock - 1, 4 * kBlock, 5000}));
    EXPECT_EQ(mixer.lateStartCount(), 2u) << "the two that came after their frame";
    EXPECT_EQ(mixer.renderedFrames(), 10 * kBlock);
}

TEST_F(MixerTest, CancellingScheduledStartsSilencesThoseToComeAndOnRequestThoseSounding) {
    const auto scheduled = mixer.scheduledSource(mixer.addSource(constant(kBlock, 0.5f)));
    for (const std::int64_t frame : {std::int64_t{100}, 3 * kBlock, 4 * kBlock})
        mixer.startAt(scheduled, 1.0f, frame);
    pump(2);
    // 1024 frames have been rendered, so the starts at 1536 and 2048 are still to come and get
    // dropped. The start handed over after this call is at 2560 and must survive, which shows that
    // the cancel covers earlier requests only.
    mixer.cancelScheduledStarts(false);
    EXPECT_TRUE(mixer.startAt(scheduled, 1.0f, 5 * kBlock)) << "made after the cancel: it counts";
    pump(6);
    EXPECT_EQ(onsets(_recording->samples()), (std::vector<std::int64_t>{100, 5 * kBlock}));
    EXPECT_FLOAT_EQ(left(100 + kBlock - 1), 0.5f) << "the one sounding plays to its end";

    mixer.startAt(scheduled, 1.0f, 8 * kBlock + 10);
    pump(3);
    mixer.cancelScheduledStarts(true);
    pump();
    EXPECT_FLOAT_EQ(left(8 * kBlock + 20), 0.5f);
    EXPECT_FLOAT_EQ(left(9 * kBlock + 20), 0.0f) << "silenced at the next block";
}

// A scheduled source belongs to the run of the mixer in which it was made. The true returned by
// startAt says only that the queue took the request: the starts at 100 and 200 never sound,
// whether queued before or after the restart, and only the one at 300 does.
TEST_F(MixerTest, ScheduledStartsOfAnEarlierStartOfTheMixerAreDropped) {
    const auto old = mixer.scheduledSource(mixer.addSource(constant(kBlock, 0.5f)));
    mixer.stop();
    EXPECT_TRUE(mixer.startAt(old, 1.0f, 100)) << "queued while stopped";
    SetUp();
    mixer.startAt(old, 1.0f, 200);
    mixer.startAt(mixer.scheduledSource(mixer.addSource(constant(kBlock, 0.5f))), 1.0f, 300);
    pump(2);
    EXPECT_EQ(onsets(_recording->samples()), (std::vector<std::int64_t>{300}));
}

TEST(MixerLimitsTest, AFullSchedulingQueueRefusesAndAFullVoicePoolMakesStartsWait) {
    async::SteadyClock steady;
    Mixer small(steady,
                {.maxVoices = 4, .commandCapacity = 16, .scheduledVoices = 1, .scheduledCapacity = 2});
    Recording recording(8 * kBlock);
    auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, &recording);
    NullOutput &null = *output;
    small.start(std::move(output), {});
    const auto scheduled = small.scheduledSource(small.addSource(constant(600, 0.5f)));
    EXPECT_TRUE(small.startAt(scheduled, 1.0f, 10));
    EXPECT_TRUE(small.startAt(scheduled, 1.0f, 20));
    EXPECT_FALSE(small.startAt(scheduled, 1.0f, 30)) << "the queue holds two";
    // The first sound ends inside block 1, and the waiting one begins with the next block, at
    // 1024. The silence from 610 to 1023 lets it show as a second onset.
    null.pump(4);
    // One voice: the second start waits until the first has ended (frame
    // 610), then starts at once, late.
    EXPECT_EQ(onsets(recording.samples()), (std::vector<std::int64_t>{10, 2 * kBlock}));
    EXPECT_EQ(small.lateStartCount(), 1u);
}

// Reports of block times as an output thread makes them: late by a random
// wake-up delay, now and then by a long stall, on a device clock that may run
// slow against the steady clock.
void reportBlocks(BlockClock &clock, std::int64_t blocks, double slowness) {
    // The fixed seed makes each run see the same delays.
    std::mt19937 random(3);
    std::exponential_distribution<double> wakeUp(1.0 / 300.0);  // mean 300 µs
    for (std::int64_t block = 0; block < blocks; ++block) {
        // The ideal start of the block on the device's clock: block 1 is due at about 11610 µs.
        // The delay added to it is never negative, so reports come late but never early, and
        // blocks 17, 57, 97 and so on are 4 ms later still.
        const double due = static_cast<double>(block * kBlock) * 1e6 / kRate * (1.0 + slowness);
        const double stall = block % 40 == 17 ? 4000.0 : 0.0;
        clock.beginBlock(block * kBlock, microseconds(std::llround(due + wakeUp(random) + stall)));
    }
}

TEST(BlockClockTest, LateCallbacksDoNotMoveTheTimeline) {
    for (const double slowness : {0.0, 1e-4}) {
        SCOPED_TRACE(slowness);
        BlockClock clock(kRate);
        constexpr std::int64_t kBlocks = 2000;
        reportBlocks(clock, kBlocks, slowness);
        // This frame lies 612 frames after the start of the last reported block, so the clock has
        // to extrapolate. At a slowness of 1e-4 the 23.2 s of blocks drift by 2.3 ms, about 102
        // frames: counting at the nominal rate from the first block would miss the tolerance of 5.
        const std::int64_t frame = kBlocks * kBlock + 100;
        const double due = static_cast<double>(frame) * 1e6 / kRate * (1.0 + slowness);
        // Within 5 frames (113 µs) of the frame that was playing; a plain
        // average of the reports would be some 300 µs (13 frames) late.
        EXPECT_NEAR(static_cast<double>(clock.frameAt(microseconds(std::llround(due)))),
                    static_cast<double>(frame), 5.0);
    }
}

// The start is timed by the resume, not by the earlier play, which was made at time 0. The call
// falls on frame 2171, so sound is due at 2171 plus the latency.
TEST_F(MixerTest, ResumeStartsOnTheSampleOfItsCallPlusTheLatency) {
    const auto voice = mixer.play(mixer.addSource(constant(kRate, 0.5f)), 1.0f, true);
    pump(4);
    advanceTo(middleOf(4 * kBlock + 123));
    mixer.setPaused(voice, false);
    pump(8);
    EXPECT_EQ(firstSound(), 4 * kBlock + 123 + mixer.latencyFrames());
}

TEST_F(MixerTest, StoppingOneSourcesVoicesLeavesAnothers) {
    const auto first = mixer.addSource(constant(kRate, 0.25f));
    const auto second = mixer.addSource(constant(kRate, 0.125f));
    mixer.play(first, 1.0f, false);
    mixer.play(first, 1.0f, false);
    const auto kept = mixer.play(second, 1.0f, false);
    pump(4);
    EXPECT_EQ(mixer.voicesOf(first).size(), 2u);

    // The set of voices changes with the call itself; no block has to be pumped before voicesOf
    // shows it.
    for (const auto voice : mixer.voicesOf(first)) mixer.stopVoice(voice);
    EXPECT_TRUE(mixer.voicesOf(first).empty());
    EXPECT_EQ(mixer.voicesOf(second), std::vector<VoiceHandle>{kept});
    pump(2);
    // With all three voices the level would be 0.625. The sources have different levels, so 0.125
    // proves that just the second one is left.
    EXPECT_FLOAT_EQ(left(5 * kBlock), 0.125f);
}

// The voice sounds at 0.5 * 0.5 = 0.25, and frame n of the fade at 0.25 * (1 - n / 100): 0.125 at
// 50, 0.0025 at 99 and 0 from 100 on. Both handles count as inactive right after the call, though
// the fade is still to be rendered.
TEST_F(MixerTest, AFadedStopFallsInAStraightLineToSilenceThenEnds) {
    const auto source = mixer.addSource(constant(kRate, 0.5f));
    const auto sounding = mixer.play(source, 0.5f, false);
    const auto paused = mixer.play(source, 1.0f, true);
    pump(4);
    // 100 frames of fade, from the block after the call.
    const auto fade = microseconds(100 * 1'000'000 / kRate + 1);
    // The division gives 2267 µs, which is just short of 100 frames (99.97); the added microsecond
    // makes it 100.02.
    mixer.stopVoice(sounding, fade);
    mixer.stopVoice(paused, fade);
    EXPECT_FALSE(mixer.isVoiceActive(sounding));
    EXPECT_FALSE(mixer.isVoiceActive(paused));
    pump(2);
    const std::int64_t begin = 4 * kBlock;
    EXPECT_FLOAT_EQ(left(begin - 1), 0.25f);
    EXPECT_FLOAT_EQ(left(begin), 0.25f);
    EXPECT_NEAR(left(begin + 50), 0.125f, 1e-6f);
    EXPECT_NEAR(left(begin + 99), 0.0025f, 1e-6f);
    EXPECT_FLOAT_EQ(left(begin + 100), 0.0f);
    EXPECT_FLOAT_EQ(right(begin + 100), 0.0f);
    for (std::int64_t frame = begin + 1; frame < begin + 100; ++frame)
        ASSERT_LT(left(frame), left(frame - 1)) << "frame " << frame;
    EXPECT_TRUE(mixer.voicesOf(source).empty());
}

TEST_F(MixerTest, AVoiceEndingByItselfLeavesItsSourcesSet) {
    const auto shortSource = mixer.addSource(constant(100, 0.5f));
    const auto longSource = mixer.addSource(constant(kRate, 0.5f));
    const auto shortVoice = mixer.play(shortSource, 1.0f, false);
    mixer.play(longSource, 1.0f, false);
    // Two blocks cover only the latency, so the short voice has not begun and still counts. Its
    // 100 frames fall into the third block, and it is gone after the next two.
    pump(2);
    EXPECT_EQ(mixer.voicesOf(shortSource).size(), 1u);
    pump(2);
    EXPECT_TRUE(mixer.voicesOf(shortSource).empty());
    EXPECT_FALSE(mixer.isVoiceActive(shortVoice));
    EXPECT_EQ(mixer.voicesOf(longSource).size(), 1u);
}

TEST_F(MixerTest, AReleasedSourcesVoicesPlayOnButNoneStarts) {
    const auto source = mixer.addSource(constant(3 * kBlock, 0.5f));
    const auto voice = mixer.play(source, 1.0f, false);
    mixer.releaseSource(source);
    mixer.releaseSource(source);  // twice: nothing more happens
    EXPECT_THROW(mixer.play(source, 1.0f, false), Error);
    pump(8);
    // The source lasts 1536 frames: with a latency of two blocks, its last frame is 2559 and
    // silence begins at 2560.
    EXPECT_FLOAT_EQ(left(mixer.latencyFrames() + 3 * kBlock - 1), 0.5f) << "played to its end";
    EXPECT_FLOAT_EQ(left(mixer.latencyFrames() + 3 * kBlock), 0.0f);
    EXPECT_FALSE(mixer.isVoiceActive(voice));
    // Other sources keep their handles.
    const auto other = mixer.addSource(constant(10, 0.25f));
    EXPECT_NO_THROW(mixer.play(other, 1.0f, false));
}

TEST_F(MixerTest, AStaleHandleIsIgnoredAfterItsSlotIsReused) {
    MixerLimits oneVoice;
    oneVoice.maxVoices = 1;
    Mixer small(clock, oneVoice);
    NullOutput *null = startPumped(small);
    const auto source = small.addSource(constant(10, 0.5f));
    const auto old = small.play(source, 1.0f, false);
    EXPECT_THROW(small.play(source, 1.0f, false), Error);  // the one slot is busy
    null->pump(4);
    // The slot is free because the 10 frames of the first voice have been played. The new voice is
    // paused, so it keeps the slot for as long as nothing resumes it.
    const auto current = small.play(source, 1.0f, true);
    EXPECT_NE(current, old);
    small.stopVoice(old);
    small.setPaused(old, false);
    EXPECT_TRUE(small.isVoiceActive(current));
    // Had the stale handle resumed the current voice, its 10 frames would have played out during
    // these blocks and the set below would be empty.
    null->pump(4);
    EXPECT_EQ(small.voicesOf(source), std::vector<VoiceHandle>{current});
}

TEST_F(MixerTest, SwitchingTheOutputKeepsVoicesPlaying) {
    const auto voice = mixer.play(mixer.addSource(ramp(kRate)), 1.0f, false);
    pump(4);
    Recording recording(4 * kBlock);
    auto next =
        std::make_unique<NullOutput>(NullOutput::Pacing::Manual, &recording, _output->nextBlockTime());
    auto *nextOutput = next.get();
    // The new output was given the old one's next block time, so its timeline follows on without a
    // gap. That time has to be read before the switch, while the old output is still in use.
    mixer.switchOutput(std::move(next));
    nextOutput->pump(2);
    EXPECT_TRUE(mixer.isVoiceActive(voice));
    // Four blocks played; the voice began at the latency.
    const auto played = 4 * kBlock - mixer.latencyFrames();
    // The voice has played 2048 - 1024 = 1024 source frames on the old output, so the new
    // recording must open with ramp frame 1024: nothing skipped and nothing repeated.
    EXPECT_FLOAT_EQ(recording.samples()[0], static_cast<float>(played) * 1e-6f);
}

TEST_F(MixerTest, AfterASwitchVoicesStartOnTheNewDevicesTimeline) {
    const auto click = mixer.addSource(constant(1, 0.5f));
    pump(4);
    // The switch took 30 ms: the new device's first callback comes that much
    // after the old device's next one would have.
    const auto origin = _output->nextBlockTime() + std::chrono::milliseconds(30);
    Recording recording(8 * kBlock);
    auto next = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, &recording, origin);
    auto *nextOutput = next.get();
    mixer.switchOutput(std::move(next));
    nextOutput->pump();
    // Called 100 frames into the new device's second block.
    advanceTo(origin + middleOf(kBlock + 100));
    mixer.play(click, 1.0f, false);
    nextOutput->pump(5);
    const auto samples = recording.samples();
    const auto onset = std::ranges::find_if(samples, [](float sample) { return sample != 0.0f; });
    ASSERT_NE(onset, samples.end());
    // Halving the sample index gives a frame on the new device's own count, which starts at 0: 512
    // + 100 + 1024 = 1636.
    EXPECT_EQ((onset - samples.begin()) / 2, kBlock + 100 + mixer.latencyFrames());
}

TEST_F(MixerTest, SourcesOfAnEarlierStartAreRefused) {
    const auto source = mixer.addSource(constant(10, 0.5f));
    mixer.stop();
    EXPECT_FALSE(mixer.isRunning());
    EXPECT_THROW(mixer.play(source, 1.0f, false), Error);
    // Starting again does not bring old handles back: the source stays refused in the new run as
    // it was while stopped.
    SetUp();
    EXPECT_THROW(mixer.play(source, 1.0f, false), Error);
}

TEST_F(MixerTest, LimiterKeepsTheMixUnderItsCeiling) {
    mixer.activateLimiter();
    mixer.setLimiterSettings({1.0, -6.0, -1.0, 2.0, 100.0, 1.0});
    EXPECT_TRUE(mixer.isLimiterActive());
    const auto source = mixer.addSource(constant(kRate, 0.9f));
    mixer.play(source, 1.0f, false);
    // Two voices at 0.9 add up to 1.8, about twice the ceiling of 0.891. The check covers the
    // whole recording from the first loud frame on, and the last frame must stay above 0.5 so that
    // muting the mix would fail too.
    mixer.play(source, 1.0f, false);
    pump(kRecordedBlocks);
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    for (const float sample : _recording->samples()) EXPECT_LE(std::fabs(sample), ceiling);
    EXPECT_GT(left(kRecordedBlocks * kBlock - 1), 0.5f);
}

TEST_F(MixerTest, NothingPlaysWhileStopped) {
    mixer.stop();
    EXPECT_THROW(mixer.addSource(constant(10, 0.5f)), Error);
    EXPECT_THROW(mixer.activateLimiter(), Error);
    EXPECT_FALSE(mixer.isLimiterActive());
}

TEST_F(MixerTest, PeakLoadIsMeasured) {
    mixer.play(mixer.addSource(constant(kRate, 0.5f)), 1.0f, false);
    pump(4);
    EXPECT_GT(mixer.takePeakLoad(), 0.0f);
    // Taking the peak resets it, so a second reading with no block in between gives 0.
    EXPECT_EQ(mixer.takePeakLoad(), 0.0f);
}

TEST_F(MixerTest, AFullCommandQueueRefusesCommandsAndChangesNothing) {
    MixerLimits limits;
    limits.commandCapacity = 4;
    Mixer small(clock, limits);
    NullOutput *null = startPumped(small);
    const auto source = small.addSource(constant(kRate, 0.5f));
    std::vector<VoiceHandle> voices;
    // Each play takes one place in the queue, and nothing empties it until a block is pumped, so
    // these four fill it.
    for (int i = 0; i < 4; ++i) voices.push_back(small.play(source, 1.0f, true));

    EXPECT_THROW(small.play(source, 1.0f, false), Error);
    EXPECT_EQ(small.voicesOf(source), voices) << "the refused play keeps no voice slot";
    // A refused command must leave the mixer's own records as they were: the voice still counts as
    // active and the limiter as off, in step with what the audio thread will do.
    EXPECT_THROW(small.stopVoice(voices[0]), Error);
    EXPECT_TRUE(small.isVoiceActive(voices[0]));
    EXPECT_THROW(small.activateLimiter(), Error);
    EXPECT_FALSE(small.isLimiterActive());
    EXPECT_THROW(small.setPaused(voices[0], false), Error);
    EXPECT_THROW(small.seek(voices[0], microseconds(0)), Error);

    null->pump();  // the audio thread drains the queue
    const auto next = small.play(source, 1.0f, false);
    EXPECT_EQ(small.voicesOf(source).size(), 5u);
    EXPECT_TRUE(small.isVoiceActive(next));
}

TEST_F(MixerTest, GlobalVolumeRampsAcrossOneBlockToItsTarget) {
    mixer.play(mixer.addSource(constant(kRecordedBlocks * kBlock, 0.5f)), 1.0f, false);
    pump(3);  // the voice plays from the latency (two blocks) on
    for (const float target : {0.25f, 0.75f, 0.0f}) {
        SCOPED_TRACE(target);
        // The volume in force is recovered by dividing the last rendered sample by the source
        // level of 0.5; it is 1 on the first pass.
        const float from = left(_output->renderedFrames() - 1) / 0.5f;
        mixer.setGlobalVolume(target);
        const std::int64_t first = _output->renderedFrames();
        pump(2);
        // Going from 1 to 0.25 takes 512 steps of about -0.00146 in volume, half of that in the
        // samples. The first frame of the block is already one step away from the old level, so
        // the last one lands on the target.
        const float step = (target - from) / static_cast<float>(kBlock);
        float previous = from * 0.5f;
        for (std::int64_t frame = first; frame < first + kBlock; ++frame) {
            const float sample = left(frame);
            // Monotonic, in even steps: no jump to click.
            EXPECT_GE((sample - previous) * (target - from), 0.0f) << frame;
            EXPECT_NEAR(sample - previous, step * 0.5f, 1e-6f) << frame;
            EXPECT_EQ(right(frame), sample);
            previous = sample;
        }
        EXPECT_NEAR(left(first + kBlock - 1), target * 0.5f, 1e-6f) << "reached at the end of the block";
        for (std::int64_t frame = first + kBlock; frame < first + 2 * kBlock; ++frame)
            ASSERT_EQ(left(frame), target * 0.5f) << "held exactly after the ramp, frame " << frame;
    }
}

TEST_F(MixerTest, UnderflowsReportedByTheOutputAreCounted) {
    EXPECT_EQ(mixer.underflowCount(), 0u);
    _output->simulateUnderflow();
    pump(3);
    // Three blocks were rendered after a single report, so the count must follow the reports and
    // not the blocks.
    EXPECT_EQ(mixer.underflowCount(), 1u) << "one report, one underflow";
    _output->simulateUnderflow();
    pump();
    _output->simulateUnderflow();
    pump();
    EXPECT_EQ(mixer.underflowCount(), 3u);
}

TEST(NullOutputTest, ADeviceThatLosesCyclesRendersFewerBlocksThanTimePassedAndSaysSo) {
    // 2 % and 10 % of the cycles, in bursts of 1 to 4: the time between the
    // blocks it asks for jumps by the lost cycles, and each gap comes with an
    // underflow.
    for (const double share : {0.02, 0.10}) {
        SCOPED_TRACE(share);
        async::SteadyClock steady;
        Mixer device(steady);
        Recording recording(4000 * kBlock);
        auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, &recording, microseconds(0),
                                                   NullOutputTiming{.lostCycleShare = share});
        NullOutput &null = *output;
        device.start(std::move(output), {});
        std::int64_t bursts = 0;
        std::int64_t longest = 0;
        for (int block = 0; block < 4000; ++block) {
            // A pump loses either nothing or one whole burst, so the change in the total across it
            // is the length of that burst.
            const auto lostBefore = null.lostCycles();
            null.pump();
            const auto lost = null.lostCycles() - lostBefore;
            if (lost > 0) ++bursts;
            longest = std::max(longest, lost);
        }
        EXPECT_EQ(null.renderedFrames(), 4000 * kBlock);
        // The device's cycles are those rendered plus those lost. At a share of 0.10, about 444
        // lost cycles are expected: 444 / 4444. A quarter of the share is allowed for chance.
        EXPECT_NEAR(static_cast<double>(null.lostCycles()) / static_cast<double>(4000 + null.lostCycles()),
                    share, share / 4);
        EXPECT_LE(longest, 4);
        EXPECT_EQ(device.underflowCount(), static_cast<std::uint64_t>(bursts)) << "one report per gap";
        // Lost cycles take up time although they render nothing, so the next block is due after
        // all 4000 + lost cycles.
        EXPECT_EQ(null.nextBlockTime(),
                  microseconds(
                      std::llround(static_cast<double>((4000 + null.lostCycles()) * kBlock) * 1e6 / kRate)));
        EXPECT_EQ(recording.samples().size(), static_cast<std::size_t>(2 * 4000 * kBlock))
            << "every block asked for is recorded";
    }
}

TEST_F(MixerTest, DropoutsAreLoggedAtMostOncePerQuietPeriod) {
    using namespace std::chrono_literals;
    _output->simulateUnderflow();
    pump();
    LogCapture capture;
    // One underflow is already counted when the reporter is made. It appears in the totals but not
    // in the number since the last report, hence 1 and 2 in the first warning.
    DropoutReporter reporter(mixer, clock, clock);
    clock.advance(5s);
    EXPECT_TRUE(capture.lines().empty()) << "underflows before the reporter are not its news";

    _output->simulateUnderflow();
    pump();
    clock.advance(DropoutReporter::pollInterval);
    _output->simulateUnderflow();
    pump();
    _output->simulateUnderflow();
    pump();
    // The two underflows above fall into the quiet period and are held back. Together with the one
    // made a second before its end they form the second warning: 3 new, 5 in all.
    clock.advance(DropoutReporter::quietPeriod - 1s);
    _output->simulateUnderflow();
    pump();
    clock.advance(1s);
    // No underflow is added here, so the time that passes must bring no third line.
    clock.advance(30s);
    const std::vector<std::string> expected = {
        "WARNING [DropoutReporter] Audio output dropouts (the device ran out of samples): 1 since the last "
        "report, 2 in all.",
        "WARNING [DropoutReporter] Audio output dropouts (the device ran out of samples): 3 since the last "
        "report, 5 in all.",
    };
    EXPECT_EQ(capture.lines(), expected);
}

TEST_F(MixerTest, LateStartsAreLoggedLikeDropouts) {
    using namespace std::chrono_literals;
    LogCapture capture;
    DropoutReporter reporter(mixer, clock, clock);
    const auto click = mixer.addSource(constant(1, 0.5f));
    pump(4);
    mixer.playAt(click, 1.0f, 10);
    mixer.startAt(mixer.scheduledSource(click), 1.0f, 20);
    // The block is pumped before the clock moves, so that both late starts have been counted when
    // the reporter polls. One came through playAt and one through startAt, and they share a single
    // warning.
    pump();
    clock.advance(DropoutReporter::pollInterval);
    const std::vector<std::string> expected = {
        "WARNING [DropoutReporter] Sounds started late (they reached the audio thread after their frame): 2 "
        "since the last report, 2 in all."};
    EXPECT_EQ(capture.lines(), expected);
}

}  // namespace
}  // namespace zt::mixer
