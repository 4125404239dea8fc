/*
 * Runs whole signals through a freshly configured limiter and checks the samples that come out.
 * The inputs are interleaved stereo with the same value in both channels, so lengths and offsets
 * in the vectors are twice the frame count. A loud signal must be held down, while a quiet or
 * fully dry one must come back bit for bit.
 */
#include "mixer/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zt::mixer {
namespace {

constexpr int kRate = 44100;
const LimiterSettings kSettings{1.0, -6.0, -1.0, 2.0, 100.0, 1.0};

std::vector<float> sine(double amplitude, double seconds, double frequency = 1000.0) {
    std::vector<float> samples;
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    for (std::int64_t i = 0; i < frames; ++i) {
        const auto value =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

// The range is in samples, not frames, and an empty one gives 0.
float peak(const std::vector<float> &samples, std::size_t from, std::size_t to) {
    float result = 0.0f;
    for (auto i = from; i < to; ++i) result = std::max(result, std::fabs(samples[i]));
    return result;
}

std::vector<float> limited(std::vector<float> samples, const LimiterSettings &settings = kSettings) {
    Limiter limiter;
    limiter.configure(settings, kRate);
    limiter.process(samples.data(), static_cast<std::int64_t>(samples.size() / 2));
    return samples;
}

TEST(LimiterTest, FullScaleSineStaysUnderTheCeilingAfterTheAttack) {
    const auto output = limited(sine(1.0, 0.5));
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    // 441 frames at 44100 Hz are 10 ms; doubled for two channels, that skips 882 samples.
    const std::size_t afterAttack = 2 * 441;  // 10 ms
    const float held = peak(output, afterAttack, output.size());
    EXPECT_LE(held, ceiling);
    // Reduced by the curve, not clipped: 0 dB in gives about -2.9 dB out.
    EXPECT_NEAR(20.0f * std::log10(held), -2.87f, 0.2f);
}

TEST(LimiterTest, QuietSinePassesUnchanged) {
    const auto input = sine(0.1, 0.5);
    EXPECT_EQ(limited(input), input);
}

TEST(LimiterTest, GainRecoversAfterTheRelease) {
    auto input = sine(1.0, 0.2);
    const auto quiet = sine(0.1, 1.0);
    input.insert(input.end(), quiet.begin(), quiet.end());
    const auto output = limited(input);
    // One period of 1 kHz lasts 44.1 frames, so the last 44 frames hold about a full cycle and
    // thus its peak, a second after the loud part ended.
    const std::size_t lastCycle = output.size() - 2 * 44;
    EXPECT_NEAR(peak(output, lastCycle, output.size()), peak(input, lastCycle, input.size()), 1e-4f);
}

TEST(LimiterTest, DrySignalPassesWhenWetIsZero) {
    auto settings = kSettings;
    settings.wet = 0.0;
    const auto input = sine(1.0, 0.1);
    EXPECT_EQ(limited(input, settings), input);
}

}  // namespace
}  // namespace zt::mixer
