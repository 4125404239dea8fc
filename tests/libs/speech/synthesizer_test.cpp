// Real espeak-ng synthesis with the system's voice data.

#include "speech/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zt::speech {
namespace {

// Blocks until the job ends. A failure stored in the future is rethrown here, which lets the tests
// wrap this call in an exception check.
template <typename T>
T resultOf(QFuture<T> future) {
    future.waitForFinished();
    return future.result();
}

// Speech that takes long enough to synthesise for later jobs to wait behind it.
std::string longText() {
    std::string text;
    // Forty repeats of a 41-character sentence give 1640 characters.
    for (int i = 0; i < 40; ++i) text += "This sentence is spoken again and again. ";
    return text;
}

TEST(SynthesizerTest, ShortTextGivesAudibleSpeechOfPlausibleLength) {
    Synthesizer synthesizer;
    const Pcm pcm = resultOf(synthesizer.synthesize("Bar five, chorus."));
    EXPECT_EQ(pcm.sampleRate, 22050);
    // Sample count divided by rate gives seconds: at 22050 per second the bounds below admit more
    // than 11025 and fewer than 88200 samples.
    const double seconds = static_cast<double>(pcm.samples.size()) / pcm.sampleRate;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 4.0);
    // The projection compares magnitudes but the original sample is returned, so from 4000 and
    // -9000 the result is -9000. That is why the check takes the absolute value again.
    const auto loudest = std::ranges::max(pcm.samples, {}, [](std::int16_t s) { return std::abs(s); });
    EXPECT_GT(std::abs(loudest), 3000) << "speech, not silence";
}

TEST(SynthesizerTest, LongerTextTakesLonger) {
    Synthesizer synthesizer;
    const auto shortPcm = resultOf(synthesizer.synthesize("One."));
    const auto longPcm = resultOf(synthesizer.synthesize("One, two, three, four, five, six, seven."));
    EXPECT_GT(longPcm.samples.size(), 2 * shortPcm.samples.size());
}

TEST(SynthesizerTest, ListsVoicesAndSpeaksWithAChosenOne) {
    Synthesizer synthesizer;
    const auto voices = resultOf(synthesizer.listVoices());
    const auto american = std::ranges::find(voices, "en-us", &Voice::language);
    // Fatal on purpose, since the iterator is dereferenced next.
    ASSERT_NE(american, voices.end());
    EXPECT_FALSE(american->name.empty());
    EXPECT_FALSE(american->identifier.empty());

    // A voice can be chosen by identifier or by language; each of these two requests fills one of
    // the fields.
    const auto byIdentifier = resultOf(synthesizer.synthesize("Verse.", {american->identifier, ""}));
    const auto byLanguage = resultOf(synthesizer.synthesize("Verse.", {"", "en-GB"}));
    EXPECT_FALSE(byIdentifier.samples.empty());
    EXPECT_FALSE(byLanguage.samples.empty());
}

TEST(SynthesizerTest, UnknownVoicesFail) {
    Synthesizer synthesizer;
    // The request and the wait are both inside the check, so it covers an error thrown at once as
    // well as one delivered through the future.
    EXPECT_THROW(resultOf(synthesizer.synthesize("Hello.", {"no/such-voice", ""})), Error);
    EXPECT_THROW(resultOf(synthesizer.synthesize("Hello.", {"", "xx-nowhere"})), Error);
    // The synthesizer is still usable afterwards.
    EXPECT_FALSE(resultOf(synthesizer.synthesize("Hello.")).samples.empty());
}

TEST(SynthesizerTest, CancelAllEndsQueuedAndRunningJobs) {
    Synthesizer synthesizer;
    // The long job occupies the synthesizer, so the next one is still waiting when both are
    // cancelled.
    auto running = synthesizer.synthesize(longText());
    auto queued = synthesizer.synthesize("Queued.");
    synthesizer.cancelAll();
    EXPECT_THROW(resultOf(running), Cancelled);
    EXPECT_THROW(resultOf(queued), Cancelled);
    EXPECT_FALSE(resultOf(synthesizer.synthesize("After.")).samples.empty()) << "later jobs run";
}

TEST(SynthesizerTest, CancelAllLeavesAQueuedVoiceListing) {
    Synthesizer synthesizer;
    auto running = synthesizer.synthesize(longText());
    auto voices = synthesizer.listVoices();  // queued behind the long synthesis
    synthesizer.cancelAll();
    EXPECT_THROW(resultOf(running), Cancelled);
    EXPECT_FALSE(resultOf(voices).empty()) << "stopping speech does not fail a voice listing";
}

TEST(SynthesizerTest, DestroyingFinishesPendingJobs) {
    QFuture<Pcm> pending;
    {
        Synthesizer synthesizer;
        pending = synthesizer.synthesize("Never heard.");
        synthesizer.synthesize("Nor this.");
    }
    // Checked without waiting: once the destructor has returned, the future must already be
    // finished. Whether it holds speech or an exception is left open.
    EXPECT_TRUE(pending.isFinished());
}

}  // namespace
}  // namespace zt::speech
