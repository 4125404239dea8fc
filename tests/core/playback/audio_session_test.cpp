/*
 * Checks the audio session, the foreground playback service and the voice value type. The session
 * tests push events through ManualInterruptions, to which the session subscribes when it is
 * configured. What its handler receives is collected in the fixture, and LogCapture holds what was
 * logged. Configuring and activating are separate steps, so a test runs just the ones it needs.
 * The remaining tests use no fixture and work on return values alone.
 */
#include "core/playback/foreground_playback_service.h"
#include "core/playback/system_audio_playback_session.h"
#include "core/playback/text_to_speech_voice.h"

#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace zentrik {
namespace {

using testing::LogCapture;
using testing::runTask;

// Interruption events sent by hand; counts the listeners that still listen.
class ManualInterruptions final : public AudioInterruptionEventSource {
public:
    // The subscription is tied to the returned handle: the listener stays in the map until that
    // handle is destroyed, so dropping the result unsubscribes at once.
    std::unique_ptr<Subscription> listen(Listener listener) override {
        const auto id = _nextId++;
        _listeners.emplace(id, std::move(listener));
        return std::make_unique<Handle>(*this, id);
    }
    // Iterates over a copy, so a listener may subscribe or unsubscribe while it is called without
    // invalidating the loop. One removed midway is still called in this round.
    void send(AudioInterruptionEvent event) {
        const auto listeners = _listeners;
        for (const auto &[id, listener] : listeners) listener(event);
    }
    std::size_t listening() const { return _listeners.size(); }

private:
    // Keeps a plain reference to the source and erases its own id on destruction, so the source
    // must outlive its handles.
    struct Handle final : Subscription {
        Handle(ManualInterruptions &source, int id) : source(source), id(id) {}
        ~Handle() override { source._listeners.erase(id); }
        ManualInterruptions &source;
        int id;
    };
    std::map<int, Listener> _listeners;
    int _nextId = 0;
};

struct Received {
    bool began;
    AudioInterruptionReason reason;
};

class SystemAudioPlaybackSessionTest : public ::testing::Test {
protected:
    // Declared before the session, which shares it and is destroyed first.
    std::shared_ptr<ManualInterruptions> events = std::make_shared<ManualInterruptions>();
    SystemAudioPlaybackSession session{events};
    std::vector<Received> received;
    AudioInterruptionHandler handler = [this](bool began, AudioInterruptionReason reason) {
        received.push_back({began, reason});
    };
};

TEST_F(SystemAudioPlaybackSessionTest, ConfiguresForPlaybackAndActivates) {
    EXPECT_FALSE(session.configuration().has_value());
    runTask(session.configureForPlayback());
    const AudioSessionConfiguration expected{"playback", {}, "music", "media", false, true};
    EXPECT_EQ(session.configuration(), expected);
    // Configuring alone must not take the audio focus; only activate does.
    EXPECT_FALSE(session.isActive());
    runTask(session.activate());
    EXPECT_TRUE(session.isActive());
}

TEST_F(SystemAudioPlaybackSessionTest, ActivatingUnconfiguredAppliesTheDefaultPlaybackConfiguration) {
    runTask(session.activate());
    EXPECT_EQ(session.configuration(), AudioSessionConfiguration{});
    EXPECT_EQ(events->listening(), 0u) << "activation does not subscribe";
}

// The events say began=true and then began=false, with different types, yet both arrive as a
// beginning with the same reason. The original type survives only in the log line.
TEST_F(SystemAudioPlaybackSessionTest, EveryEventReachesTheHandlerAsABeginning) {
    LogCapture logs;
    runTask(session.configureForPlayback());
    runTask(session.configureForPlayback());
    EXPECT_EQ(events->listening(), 1u) << "one subscription however often configured";
    session.setInterruptionHandler(handler);
    events->send({true, AudioInterruptionType::pause});
    events->send({false, AudioInterruptionType::duck});
    ASSERT_EQ(received.size(), 2u);
    for (const auto &event : received) {
        EXPECT_TRUE(event.began);
        EXPECT_EQ(event.reason, AudioInterruptionReason::externalInterruption);
    }
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{
                  "INFO [SystemAudioPlaybackSession] Audio interruption: began=true, "
                  "reason=AudioInterruptionReason.externalInterruption (type=AudioInterruptionType.pause)",
                  "INFO [SystemAudioPlaybackSession] Audio interruption: began=true, "
                  "reason=AudioInterruptionReason.externalInterruption (type=AudioInterruptionType.duck)"}));
}

// Covers both ways of having no handler: none set yet, and one removed with nullptr. Neither event
// may be kept for a later handler or logged.
TEST_F(SystemAudioPlaybackSessionTest, EventsWithoutAHandlerAreDroppedSilently) {
    LogCapture logs;
    runTask(session.configureForPlayback());
    events->send({true, AudioInterruptionType::pause});
    session.setInterruptionHandler(handler);
    EXPECT_TRUE(session.hasInterruptionHandler());
    session.setInterruptionHandler(nullptr);
    events->send({true, AudioInterruptionType::unknown});
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SystemAudioPlaybackSessionTest, TheDesktopReportsNoInterruptions) {
    SystemAudioPlaybackSession desktop;
    runTask(desktop.configureForPlayback());
    runTask(desktop.activate());
    EXPECT_TRUE(desktop.isActive());
}

// The desktop keeps playing in the background anyway: both operations are
// done when they return, in any order, without waiting on the event loop.
TEST(ForegroundPlaybackServiceTest, StartAndStopCompleteAtOnce) {
    PlatformForegroundPlaybackService service;
    // The sequence includes a stop before any start and repeats of both, so neither call may
    // depend on the state the previous one left.
    for (const bool starting : {false, true, true, false, false}) {
        auto task = starting ? service.start() : service.stop();
        EXPECT_TRUE(task.isReady()) << (starting ? "start" : "stop");
    }
}

TEST(TextToSpeechVoiceTest, LabelEqualityAndHash) {
    const TextToSpeechVoice alex({"Alex", "en-GB", std::nullopt});
    EXPECT_EQ(alex.displayLabel(), "Alex (en-GB)");
    // Four values go in and three remain, because the second equals the first. An identifier, or
    // an underscore in place of the hyphen, makes a different voice: locales are compared as
    // written.
    const std::unordered_set<TextToSpeechVoice> voices{
        alex, TextToSpeechVoice({"Alex", "en-GB", std::nullopt}),
        TextToSpeechVoice({"Alex", "en-GB", "alex"}), TextToSpeechVoice({"Alex", "en_GB", std::nullopt})};
    EXPECT_EQ(voices.size(), 3u);
    EXPECT_NE(alex, TextToSpeechVoice({"Alex", "en-GB", "alex"}));
}

}  // namespace
}  // namespace zentrik
