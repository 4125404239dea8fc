// Playback on real, paced outputs: PortAudio on the JACK dummy server that
// scripts/test starts, and the null output paced by the steady clock.

#include "mixer/mixer.h"

#include "mixer/null_output.h"
#include "mixer/portaudio_output.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace zt::mixer {
namespace {

using namespace std::chrono_literals;

SampleBuffer tone(double seconds) {
    SampleBuffer buffer;
    const auto frames = static_cast<std::int64_t>(seconds * 44100);
    for (std::int64_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(0.2 * std::sin(static_cast<double>(i) * 0.0627));
        buffer.samples.push_back(value);
        buffer.samples.push_back(value);
    }
    return buffer;
}

// Waits (without asserting any time) until the source has no playing voice.
bool waitUntilSilent(Mixer &mixer, SourceHandle source) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!mixer.voicesOf(source).empty()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(RealtimeTest, PlaysThroughPortAudioAndSwitchesDevicesWhilePlaying) {
    if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
        GTEST_SKIP() << "needs the JACK dummy server that scripts/test starts";
    async::SteadyClock clock;
    Mixer mixer(clock);
    PortAudioBackend backend;
    const auto devices = backend.listDevices();
    ASSERT_FALSE(devices.empty());

    mixer.start(backend.createOutput(std::nullopt), {});
    const auto source = mixer.addSource(tone(0.3));
    const auto voice = mixer.play(source, 1.0f, false);
    ASSERT_TRUE(waitUntilSilent(mixer, source));
    EXPECT_FALSE(mixer.isVoiceActive(voice));
    EXPECT_GT(mixer.takePeakLoad(), 0.0f);

    const auto longer = mixer.play(source, 1.0f, false);
    mixer.switchOutput(backend.createOutput(devices.front().id));
    EXPECT_TRUE(mixer.isVoiceActive(longer));
    EXPECT_TRUE(waitUntilSilent(mixer, source));
    mixer.stop();
}

TEST(RealtimeTest, PacedNullOutputPlaysAVoiceToItsEnd) {
    async::SteadyClock clock;
    Mixer mixer(clock);
    Recording recording(44100);
    mixer.start(std::make_unique<NullOutput>(NullOutput::Pacing::SteadyClock, &recording), {});
    const auto source = mixer.addSource(tone(0.2));
    mixer.play(source, 1.0f, false);
    ASSERT_TRUE(waitUntilSilent(mixer, source));
    mixer.stop();
    float loudest = 0.0f;
    for (const float sample : recording.samples()) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_NEAR(loudest, 0.2f, 0.01f);
}

TEST(RealtimeTest, StartsPlacedFromAnotherThreadLandOnTheirFramesOfADeviceThatLosesCycles) {
    // A scheduling thread places a click 100 ms ahead of the frames rendered,
    // every 50 ms, while the device loses a tenth of its cycles: each lands on
    // its frame of the stream the device played, none late, and the frames
    // rendered never go back.
    async::SteadyClock clock;
    Mixer mixer(clock);
    Recording recording(3 * 44100);
    mixer.start(
        std::make_unique<NullOutput>(NullOutput::Pacing::SteadyClock, &recording,
                                     std::chrono::microseconds(0), NullOutputTiming{.lostCycleShare = 0.1}),
        {});
    SampleBuffer click;
    click.samples = {0.5f, 0.5f};
    const auto source = mixer.scheduledSource(mixer.addSource(click));
    std::vector<std::int64_t> placed;
    int backwards = 0;
    std::thread scheduler([&] {
        std::int64_t last = 0;
        for (int n = 0; n < 30; ++n) {
            const auto rendered = mixer.renderedFrames();
            if (rendered < last) ++backwards;
            last = rendered;
            placed.push_back(rendered + 4410);
            mixer.startAt(source, 1.0f, placed.back());
            std::this_thread::sleep_for(50ms);
        }
    });
    scheduler.join();
    std::this_thread::sleep_for(200ms);  // the last click plays out
    mixer.stop();
    std::vector<std::int64_t> heard;
    const auto samples = recording.samples();
    for (std::size_t frame = 0; 2 * frame < samples.size(); ++frame)
        if (samples[2 * frame] != 0.0f) heard.push_back(static_cast<std::int64_t>(frame));
    EXPECT_EQ(heard, placed);
    EXPECT_EQ(mixer.lateStartCount(), 0u);
    EXPECT_EQ(backwards, 0);
}

}  // namespace
}  // namespace zt::mixer
