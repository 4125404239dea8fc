/*
 * Logs requests as text in the order they arrive, with any argument after the operation's name.
 * The failConfigure and unavailable flags each make one operation throw, after it has been logged.
 * Nothing here waits, so a task is finished as soon as it has run.
 */
#pragma once

// The audio engine's session and speech client, recording what they are asked.

#include "core/playback/audio_playback_session.h"
#include "core/playback/text_to_speech_client.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zentrik::testing {

class RecordingAudioSession final : public AudioPlaybackSession {
public:
    QCoro::Task<void> configureForPlayback() override {
        calls.push_back("configureForPlayback");
        if (failConfigure) throw std::runtime_error("session refused");
        // Makes the body a coroutine, so the exception above is stored in the task and reaches
        // whoever awaits it, not the plain call.
        co_return;
    }
    QCoro::Task<void> activate() override {
        calls.push_back("activate");
        co_return;
    }
    // Not logged. The handler is never called here; it is kept for hasInterruptionHandler(), which
    // answers false again once an empty one is set.
    void setInterruptionHandler(AudioInterruptionHandler handler) override { _handler = std::move(handler); }
    bool hasInterruptionHandler() const override { return static_cast<bool>(_handler); }

    std::vector<std::string> calls;
    bool failConfigure = false;

private:
    AudioInterruptionHandler _handler;
};

class RecordingTextToSpeech final : public TextToSpeechClient {
public:
    QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() override {
        calls.push_back("getVoices");
        // Returns a copy so that the member keeps its voices for the next request.
        co_return std::vector<TextToSpeechVoice>(voices);
    }
    QCoro::Task<void> setLanguage(std::string language) override {
        calls.push_back("setLanguage " + language);
        co_return;
    }
    QCoro::Task<void> setVoice(TextToSpeechVoice voice) override {
        calls.push_back("setVoice " + voice.displayLabel());
        co_return;
    }
    QCoro::Task<void> speak(std::string text) override {
        calls.push_back("speak " + text);
        co_return;
    }
    QCoro::Task<void> stop() override {
        calls.push_back("stop");
        co_return;
    }
    QCoro::Task<void> awaitSpeakCompletion(bool awaitCompletion) override {
        calls.push_back(awaitCompletion ? "awaitSpeakCompletion true" : "awaitSpeakCompletion false");
        // The only operation that unavailable affects; speak() and the others still succeed.
        if (unavailable) throw std::runtime_error("no speech engine");
        co_return;
    }

    std::vector<TextToSpeechVoice> voices;
    std::vector<std::string> calls;
    bool unavailable = false;
};

}  // namespace zentrik::testing
