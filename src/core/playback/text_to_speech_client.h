#pragma once

// Speech as the audio engine uses it: the voice list, language and voice
// selection, speaking and stopping. UI thread only; every operation completes
// later and fails with the service's failure.

#include "core/playback/text_to_speech_voice.h"

#include <QCoro/QCoroTask>

#include <string>
#include <vector>

namespace zentrik {

class TextToSpeechClient {
public:
    virtual ~TextToSpeechClient() = default;

    // In the service's order.
    virtual QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() = 0;
    virtual QCoro::Task<void> setLanguage(std::string language) = 0;
    virtual QCoro::Task<void> setVoice(TextToSpeechVoice voice) = 0;
    // Completes when the service has taken the text or, after
    // awaitSpeakCompletion(true), when the text has been spoken (or stopped).
    virtual QCoro::Task<void> speak(std::string text) = 0;
    // Silences speech in progress.
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> awaitSpeakCompletion(bool awaitCompletion) = 0;
};

}  // namespace zentrik
