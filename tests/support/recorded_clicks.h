#pragma once

// Measuring what the audio engine really played: a paced null output that
// records (optionally on a device clock running off the steady clock), silent
// speech, waiting on the Qt event loop, and finding click sounds in the
// recording by matching the start of their samples. Shared by the realtime
// tests and the timing benchmarks.

#include "core/domain/click_sound_set.h"
#include "core/playback/click_sound_variant.h"
#include "core/playback/text_to_speech_client.h"
#include "mixer/null_output.h"
#include "mixer/output.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zentrik::testing {

inline constexpr int recordingRate = 44100;

// Every output is a null output paced like a sound card, recording into
// `recording`, keeping time as `device` says (skew, lost cycles).
class PacedRecordingOutputs final : public zt::mixer::OutputBackend {
public:
    std::vector<zt::mixer::OutputDevice> listDevices() override { return {{0, "Null", true}}; }
    std::unique_ptr<zt::mixer::Output> createOutput(std::optional<int>) override;

    zt::mixer::Recording *recording = nullptr;
    zt::mixer::NullOutputTiming device;
    // The output last created.
    zt::mixer::NullOutput *current = nullptr;
};

// Speech that says nothing and ends at once.
class SilentTextToSpeech final : public TextToSpeechClient {
public:
    QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() override;
    QCoro::Task<void> setLanguage(std::string) override;
    QCoro::Task<void> setVoice(TextToSpeechVoice) override;
    QCoro::Task<void> speak(std::string) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> awaitSpeakCompletion(bool) override;
};

// Runs the event loop until the task has completed (a failure is rethrown).
template <typename T>
void awaitOnEventLoop(QCoro::Task<T> task) {
    bool done = false;
    std::exception_ptr failure;
    [](QCoro::Task<T> inner, bool &finished, std::exception_ptr &error) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    }(std::move(task), done, failure);
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (failure) std::rethrow_exception(failure);
}

void runEventLoopFor(std::chrono::milliseconds duration);

// The frames a span of time on the grid lasts at the recording rate, to the
// nearest frame.
std::int64_t gridFrames(std::chrono::microseconds span);

// |value|: the median, the 99th percentile and the largest.
struct Figures {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};
Figures figuresOf(std::vector<double> values);

// The start of each variant's sample of the set, as the mixer plays it (left channel).
std::map<ClickSoundVariant, std::vector<float>> clickTemplates(ClickSoundSet soundSet);

// The left channel of a recording.
std::vector<float> leftChannel(const zt::mixer::Recording &recording);

// The frame within `searchFrames` of `expected` where the pattern matches the
// recording best (normalised cross-correlation above 0.2), or -1.
std::int64_t matchAt(const std::vector<float> &left, const std::vector<float> &pattern, std::int64_t expected,
                     std::int64_t searchFrames);
// The frames where sound starts after at least `quietFrames` of silence.
std::vector<std::int64_t> soundStarts(const std::vector<float> &left, std::int64_t quietFrames);

// The pattern's gain at a frame: how loud the recording holds it there (1 for
// the pattern as it is, 2 for two copies on top of each other).
double gainAt(const std::vector<float> &left, const std::vector<float> &pattern, std::int64_t frame);

}  // namespace zentrik::testing
