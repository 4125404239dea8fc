/*
 * Records what a paced output plays and measures it: clickTemplates gives the start of each click
 * sample, leftChannel the recorded signal, matchAt the frame where a click sits and gainAt how
 * loud it is there. Positions are counted in frames at recordingRate, so the templates are
 * converted to that rate before they are compared with a recording.
 */
#include "support/recorded_clicks.h"

#include "core/playback/asset_bundle.h"
#include "core/playback/click_sound_set_assets.h"
#include "mixer/decoder.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zentrik::testing {

namespace {
// Frames of each sample's start that are matched.
constexpr std::int64_t templateFrames = 256;
}  // namespace

// The requested device is ignored. The caller owns the output, so `current` is valid only while
// the caller keeps it.
std::unique_ptr<zt::mixer::Output> PacedRecordingOutputs::createOutput(std::optional<int>) {
    auto output = std::make_unique<zt::mixer::NullOutput>(zt::mixer::NullOutput::Pacing::SteadyClock,
                                                          recording, std::chrono::microseconds{0}, device);
    current = output.get();
    return output;
}

// None of these speech calls suspends, so a caller that awaits one goes on without a turn of the
// event loop.
QCoro::Task<std::vector<TextToSpeechVoice>> SilentTextToSpeech::getVoices() {
    co_return std::vector<TextToSpeechVoice>{};
}
QCoro::Task<void> SilentTextToSpeech::setLanguage(std::string) {
    co_return;
}
QCoro::Task<void> SilentTextToSpeech::setVoice(TextToSpeechVoice) {
    co_return;
}
QCoro::Task<void> SilentTextToSpeech::speak(std::string) {
    co_return;
}
QCoro::Task<void> SilentTextToSpeech::stop() {
    co_return;
}
QCoro::Task<void> SilentTextToSpeech::awaitSpeakCompletion(bool) {
    co_return;
}

void runEventLoopFor(std::chrono::milliseconds duration) {
    // A nested loop rather than a sleep, so timers and queued events of this thread are still
    // handled during the wait.
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

std::int64_t gridFrames(std::chrono::microseconds span) {
    // Half the divisor is added before the integer division, which rounds spans of zero or more to
    // the nearest frame: 125 microseconds are 5.5125 frames and give 6.
    return (span.count() * recordingRate + 500'000) / 1'000'000;
}

Figures figuresOf(std::vector<double> values) {
    for (auto &value : values) value = std::fabs(value);
    std::ranges::sort(values);
    if (values.empty()) return {};
    // Nearest rank without interpolation: of 10 sorted values, 0.50 picks the fifth and 0.99
    // rounds up to the tenth. The empty case has to return earlier, as there is no rank to pick.
    const auto at = [&](double share) {
        return values[static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1];
    };
    return {at(0.50), at(0.99), values.back()};
}

std::map<ClickSoundVariant, std::vector<float>> clickTemplates(ClickSoundSet soundSet) {
    std::map<ClickSoundVariant, std::vector<float>> templates;
    const auto assets = ClickSoundSetAssets::forSoundSet(soundSet);
    for (const auto variant : enumValues<ClickSoundVariant>()) {
        const auto buffer = zt::mixer::toSampleBuffer(
            zt::mixer::decodeBytes(loadAssetBytes(assets.pathFor(variant))), recordingRate);
        std::vector<float> start;
        // The samples are interleaved in pairs, so even indices are the left channel. A sample
        // shorter than templateFrames gives a shorter template.
        for (std::int64_t frame = 0; frame < std::min(templateFrames, buffer.frames()); ++frame)
            start.push_back(buffer.samples[static_cast<std::size_t>(2 * frame)]);
        templates.emplace(variant, std::move(start));
    }
    return templates;
}

std::vector<float> leftChannel(const zt::mixer::Recording &recording) {
    std::vector<float> left;
    const auto samples = recording.samples();
    for (std::size_t i = 0; i < samples.size(); i += 2) left.push_back(samples[i]);
    return left;
}

std::int64_t matchAt(const std::vector<float> &left, const std::vector<float> &pattern, std::int64_t expected,
                     std::int64_t searchFrames) {
    const auto length = static_cast<std::int64_t>(pattern.size());
    std::int64_t best = -1;
    double bestScore = 0.2;  // below this nothing counts as a match
    // The window is cut to lags where the whole pattern lies inside the recording; if none is
    // left, the result is -1.
    for (std::int64_t lag = std::max<std::int64_t>(0, expected - searchFrames);
         lag <= expected + searchFrames && lag + length <= static_cast<std::int64_t>(left.size()); ++lag) {
        double product = 0;
        double energy = 0;
        double patternEnergy = 0;
        for (std::int64_t k = 0; k < length; ++k) {
            const double sample = left[static_cast<std::size_t>(lag + k)];
            const double reference = pattern[static_cast<std::size_t>(k)];
            product += sample * reference;
            energy += sample * sample;
            patternEnergy += reference * reference;
        }
        // A silent stretch has no energy to divide by and cannot match.
        if (energy <= 0) continue;
        // Dividing by both energies takes the volume out: the pattern played at half volume still
        // scores 1. On equal scores the earliest lag stays.
        const double score = product / std::sqrt(energy * patternEnergy);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

std::vector<std::int64_t> soundStarts(const std::vector<float> &left, std::int64_t quietFrames) {
    std::vector<std::int64_t> starts;
    // Far enough back that a sound at frame 0 counts as a start.
    std::int64_t lastSound = -quietFrames - 1;
    for (std::int64_t frame = 0; frame < static_cast<std::int64_t>(left.size()); ++frame) {
        if (std::fabs(left[static_cast<std::size_t>(frame)]) <= 1e-3f) continue;
        // With quietFrames 100 and sound at frames 0, 50 and 151, the starts are 0 and 151. Every
        // frame with sound moves lastSound on, so a long sound is counted once.
        if (frame - lastSound > quietFrames) starts.push_back(frame);
        lastSound = frame;
    }
    return starts;
}

double gainAt(const std::vector<float> &left, const std::vector<float> &pattern, std::int64_t frame) {
    double product = 0;
    double patternEnergy = 0;
    for (std::size_t k = 0; k < pattern.size() && frame + static_cast<std::int64_t>(k) < std::ssize(left);
         ++k) {
        product += static_cast<double>(left[static_cast<std::size_t>(frame) + k]) * pattern[k];
        patternEnergy += static_cast<double>(pattern[k]) * pattern[k];
    }
    // Only the pattern's energy divides here, so unlike the score in matchAt the result keeps the
    // volume: half volume gives 0.5. `frame` must not be negative, so a -1 from matchAt has to be
    // sorted out first.
    return patternEnergy > 0 ? product / patternEnergy : 0.0;
}

}  // namespace zentrik::testing
