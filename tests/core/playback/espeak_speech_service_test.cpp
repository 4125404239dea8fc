// Speech through real espeak-ng synthesis and the real mixer on a hand-pumped
// null output: the speech plays as a voice, and speaking with completion
// awaited ends when that voice ends.

#include "core/playback/espeak_speech_service.h"

#include "core/playback/system_mixer_client.h"
#include "support/fake_clock.h"
#include "support/null_output_backend.h"
#include "support/recording_mixer_client.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using testing::runTask;

class EspeakSpeechServiceTest : public ::testing::Test {
protected:
    // The recording is attached before init, so that nothing rendered afterwards is missed.
    EspeakSpeechServiceTest() {
        outputs.recording = &recording;
        runTask(system.init());
    }

    // Runs the event loop until the condition holds (synthesis and decoding
    // finish on other threads); false when it never does.
    static bool processEventsUntil(const std::function<bool()> &condition) {
        // Measures real time, because the other threads do not follow the fake clock. The limit of
        // 20 seconds turns a hang into a failed assertion.
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > 20000) return false;
            // Waits at most 5 ms per round, so the condition is looked at again soon.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    bool voiceStarted() const { return !client.voices.empty(); }

    // The order of these members matters: each one is built from references to those above it, and
    // destruction runs the other way, so the service goes first and the clock last.
    testing::FakeClock clock;
    zt::mixer::Recording recording{10 * 44100};
    zt::mixer::Mixer mixer{clock};
    testing::NullOutputBackend outputs;
    SystemMixerClient system{mixer, outputs};
    testing::RecordingMixerClient client{system};
    EspeakSpeechService service{client, clock};
};

TEST_F(EspeakSpeechServiceTest, SpeakingEndsWhenTheSpokenVoiceEnds) {
    // From here on, speak finishes only after its voice has ended. Waiting for it with runTask
    // straight away would hang, as the voice advances only when the output is pumped.
    runTask(service.awaitSpeakCompletion(true));
    runTask(service.setLanguage("en-US"));
    auto speaking = service.speak("Bar five, chorus.");
    ASSERT_TRUE(processEventsUntil([&] { return voiceStarted(); }));
    const auto voice = client.voices.front();
    EXPECT_EQ(client.callsStartingWith("play"), std::vector<std::string>{"play 1"});

    std::int64_t blocks = 0;
    // The null output renders nothing by itself, so each pump moves playback on by one block. The
    // cap of 1000 blocks, about 11.6 seconds, keeps a voice that never ends from looping forever.
    while (client.isValidVoiceHandle(voice) && blocks < 1000) {
        outputs.current->pump(1);
        ++blocks;
    }
    // A block has 512 frames, so 100 blocks would be about 1.16 seconds. The bounds are wide
    // because the length of the speech depends on the synthesizer.
    const double seconds = static_cast<double>(blocks) * 512 / 44100;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 4.0);
    EXPECT_FALSE(speaking.isReady()) << "noticed at the next check";
    // The service polls the voice on the fake clock, so the end goes unnoticed until time is moved
    // on.
    clock.advance(10ms);
    EXPECT_TRUE(speaking.isReady());
    runTask(std::move(speaking));

    float loudest = 0.0f;
    for (const float sample : recording.samples()) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_GT(loudest, 0.1f) << "speech was heard";
    EXPECT_EQ(client.callsStartingWith("disposeSource").size(), 1u) << "each text is freed after it played";
}

// Completion is not awaited unless asked for, so speak can be run to its end without pumping. The
// voice is still valid because no block has been rendered.
TEST_F(EspeakSpeechServiceTest, WithoutAwaitingCompletionSpeakingEndsWhenTheVoiceStarts) {
    runTask(service.speak("Verse."));
    ASSERT_TRUE(voiceStarted());
    EXPECT_TRUE(client.isValidVoiceHandle(client.voices.front()));
}

TEST_F(EspeakSpeechServiceTest, StopSilencesTheVoiceAndEndsTheWait) {
    runTask(service.awaitSpeakCompletion(true));
    auto speaking = service.speak("One, two, three, four, five, six, seven, eight.");
    ASSERT_TRUE(processEventsUntil([&] { return voiceStarted(); }));
    // Four blocks are 2048 frames, about 46 ms, so the voice is cut off early in the text.
    outputs.current->pump(4);
    runTask(service.stop());
    EXPECT_FALSE(client.isValidVoiceHandle(client.voices.front()));
    clock.advance(10ms);
    EXPECT_TRUE(speaking.isReady());
}

// Stop arrives before any voice exists. The pending speak must still finish, without the clock
// being moved, and the result of the synthesis must not be played.
TEST_F(EspeakSpeechServiceTest, StopDuringSynthesisPlaysNothing) {
    runTask(service.awaitSpeakCompletion(true));
    auto speaking = service.speak("Never heard.");
    runTask(service.stop());
    ASSERT_TRUE(processEventsUntil([&] { return speaking.isReady(); }));
    runTask(std::move(speaking));
    EXPECT_FALSE(voiceStarted());
}

TEST_F(EspeakSpeechServiceTest, ANewTextReplacesTheOneBeingSpoken) {
    runTask(service.speak("First text, quite a long one."));
    runTask(service.speak("Second."));
    ASSERT_EQ(client.voices.size(), 2u);
    // Starting the second text has to end the first voice, otherwise both would be heard together.
    EXPECT_FALSE(client.isValidVoiceHandle(client.voices[0]));
    EXPECT_TRUE(client.isValidVoiceHandle(client.voices[1]));
}

TEST_F(EspeakSpeechServiceTest, ListsVoicesWithTheirLanguageAndSpeaksWithOne) {
    const QVariantList voices = runTask(service.getVoices()).toList();
    ASSERT_FALSE(voices.isEmpty());
    // The service lists locales in lower case, so the search uses "en-us" and not "en-US".
    const auto american = std::ranges::find_if(
        voices, [](const QVariant &voice) { return voice.toMap().value("locale").toString() == "en-us"; });
    ASSERT_NE(american, voices.end());
    const auto map = american->toMap();
    EXPECT_FALSE(map.value("name").toString().isEmpty());
    runTask(service.setVoice({{"name", map.value("name").toString().toStdString()},
                              {"locale", "en-us"},
                              {"identifier", map.value("identifier").toString().toStdString()}}));
    runTask(service.speak("Outro."));
    EXPECT_TRUE(voiceStarted());

    // Choosing an unknown voice is accepted without an error; the failure shows up when the next
    // text is spoken.
    runTask(service.setVoice({{"name", "Nobody"}, {"locale", "xx"}, {"identifier", "no/such-voice"}}));
    EXPECT_THROW(runTask(service.speak("Outro.")), zt::speech::Error);
}

}  // namespace
}  // namespace zentrik
