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

TEST(RealtimeTest, SampleClocksOfAPacedOutputNeverGoBackWhenReadFromAnotherThread) {
    async::SteadyClock clock;
    Mixer mixer(clock);
    auto output =
        std::make_unique<NullOutput>(NullOutput::Pacing::SteadyClock, nullptr, std::chrono::microseconds(0),
                                     NullOutputTiming{.skewPpm = 100.0});
    const NullOutput &device = *output;
    mixer.start(std::move(output), {});
    std::atomic<bool> done{false};
    int backwards = 0;
    std::int64_t lastMixer = 0;
    std::int64_t lastDevice = 0;
    std::thread reader([&] {
        while (!done.load()) {
            const auto mixerReading = mixer.sampleClock().now().count();
            const auto deviceReading = device.sampleClock().now().count();
            if (mixerReading < lastMixer || deviceReading < lastDevice) ++backwards;
            lastMixer = mixerReading;
            lastDevice = deviceReading;
        }
    });
    std::this_thread::sleep_for(300ms);  // a span to read over, not a time asserted
    done.store(true);
    reader.join();
    mixer.stop();
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(lastMixer, 0);
    EXPECT_GT(lastDevice, 0);
}

}  // namespace
}  // namespace zt::mixer
