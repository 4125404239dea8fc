#pragma once

#include "core/playback/speech_service.h"
#include "core/playback/text_to_speech_client.h"

#include <memory>

namespace zentrik {

// TextToSpeechClient over the platform's speech service: passes every request
// on and turns the service's voice list into voices, refusing the whole list
// (StateError) at its first malformed entry. UI thread only.
class SystemTextToSpeechClient final : public TextToSpeechClient {
public:
    explicit SystemTextToSpeechClient(std::unique_ptr<SpeechService> service);

    QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() override;
    QCoro::Task<void> setLanguage(std::string language) override;
    QCoro::Task<void> setVoice(TextToSpeechVoice voice) override;
    QCoro::Task<void> speak(std::string text) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> awaitSpeakCompletion(bool awaitCompletion) override;

    // The voices of a raw voice-list payload, as getVoices answers them.
    static std::vector<TextToSpeechVoice> voicesFromPayload(const QVariant &payload,
                                                            const std::string &serviceName);

private:
    std::unique_ptr<SpeechService> _service;
};

}  // namespace zentrik
