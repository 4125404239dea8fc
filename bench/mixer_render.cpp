// What rendering one 512-frame block costs with 8, 32 and 128 playing voices
// and the limiter on, as a share of the block's real-time budget (512 frames
// at 44.1 kHz, 11.6 ms). Build it optimised: cmake --preset release.

#include "mixer/limiter.h"
#include "mixer/mixer.h"
#include "mixer/null_output.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace zt::mixer;

constexpr int kRate = 44100;
constexpr int kBlock = 512;
constexpr int kMeasuredBlocks = 2000;
constexpr double kBudgetMicroseconds = 1e6 * kBlock / kRate;

// Long enough that no voice ends while it is measured.
SampleBuffer noise(double seconds) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    SampleBuffer buffer;
    buffer.samples.resize(static_cast<std::size_t>(seconds * kRate) * 2);
    for (auto &value : buffer.samples) value = sample(generator);
    return buffer;
}

struct Figures {
    double median;
    double p99;
    double max;
    float peakLoad;
};

Figures measure(int voices, const SampleBuffer &source) {
    zt::async::SteadyClock clock;
    Mixer mixer(clock);
    // Block times from now on, so that the voices start at once.
    auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, nullptr, clock.now());
    NullOutput *null = output.get();
    mixer.start(std::move(output), {kRate, 2, kBlock});
    mixer.activateLimiter();
    mixer.setLimiterSettings({1.0, -6.0, -1.0, 2.0, 100.0, 1.0});
    const SourceHandle handle = mixer.addSource(source);
    for (int i = 0; i < voices; ++i) {
        const VoiceHandle voice = mixer.play(handle, 1.0f / std::sqrt(static_cast<float>(voices)), false);
        mixer.seek(voice, std::chrono::milliseconds(37 * i));
    }
    null->pump(16);  // every voice has started
    mixer.takePeakLoad();

    std::vector<double> micros;
    micros.reserve(kMeasuredBlocks);
    for (int i = 0; i < kMeasuredBlocks; ++i) {
        const auto began = std::chrono::steady_clock::now();
        null->pump(1);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
    }
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back(), mixer.takePeakLoad()};
}

}  // namespace

int main() {
    const SampleBuffer source = noise(kMeasuredBlocks * kBlock / static_cast<double>(kRate) + 10.0);
    std::printf("mixer_render: one %d-frame block at %d Hz (budget %.3f ms), limiter on, %d blocks each\n",
                kBlock, kRate, kBudgetMicroseconds / 1000.0, kMeasuredBlocks);
    std::printf("%8s %12s %12s %12s %14s %14s\n", "voices", "median us", "p99 us", "max us", "median budget",
                "meter peak");
    for (const int voices : {8, 32, 128}) {
        const Figures figures = measure(voices, source);
        std::printf("%8d %12.2f %12.2f %12.2f %13.3f%% %13.3f%%\n", voices, figures.median, figures.p99,
                    figures.max, 100.0 * figures.median / kBudgetMicroseconds, 100.0 * figures.peakLoad);
    }
    return 0;
}
