#pragma once

// The platform's speech service in its own loose terms: the voice list as a
// list of maps ("name", "locale", optional "identifier"), a voice as a map of
// texts. SystemTextToSpeechClient checks and types what it answers.
// UI thread only.

#include <QCoro/QCoroTask>
#include <QVariant>

#include <map>
#include <string>

namespace zentrik {

class SpeechService {
public:
    virtual ~SpeechService() = default;

    // Heads the messages about a malformed voice list.
    virtual std::string name() const = 0;
    virtual QCoro::Task<QVariant> getVoices() = 0;
    virtual QCoro::Task<void> setLanguage(std::string language) = 0;
    virtual QCoro::Task<void> setVoice(std::map<std::string, std::string> voice) = 0;
    virtual QCoro::Task<void> speak(std::string text) = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> awaitSpeakCompletion(bool awaitCompletion) = 0;
};

}  // namespace zentrik
