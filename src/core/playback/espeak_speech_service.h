#pragma once

#include "async/timer.h"
#include "core/playback/mixer_client.h"
#include "core/playback/speech_service.h"
#include "speech/synthesizer.h"

#include <cstdint>
#include <optional>

namespace zentrik {

// The desktop's speech service: espeak-ng synthesises each text on its worker
// thread, and the samples play as a voice of the mixer, so speech
// follows the output device and the master volume like every other sound.
// A new text replaces the one being spoken; stop cancels the synthesis and
// silences the voice. UI thread only.
class EspeakSpeechService final : public SpeechService {
public:
    // `timers` paces the check for the end of a voice.
    EspeakSpeechService(MixerClient &client, zt::async::TimerFactory &timers);

    std::string name() const override { return "espeak-ng"; }
    // Voices that name a language; "locale" is the language, as "en-us".
    QCoro::Task<QVariant> getVoices() override;
    QCoro::Task<void> setLanguage(std::string language) override;
    // By "identifier" when the map has one, else by the language.
    QCoro::Task<void> setVoice(std::map<std::string, std::string> voice) override;
    // Fails when the text cannot be synthesised or the mixer does not run.
    QCoro::Task<void> speak(std::string text) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> awaitSpeakCompletion(bool awaitCompletion) override;

private:
    struct Utterance {
        zt::mixer::SourceHandle source;
        zt::mixer::VoiceHandle voice;
    };

    QCoro::Task<void> _silence();
    QCoro::Task<void> _untilSpoken(std::uint64_t utterance, zt::mixer::VoiceHandle voice);

    MixerClient &_client;
    zt::async::TimerFactory &_timers;
    zt::speech::Synthesizer _synthesizer;
    std::string _language;
    std::string _voiceIdentifier;
    bool _awaitCompletion = false;
    // Counts texts and stops: a text whose number is no longer current was
    // replaced or stopped.
    std::uint64_t _utterance = 0;
    std::optional<Utterance> _current;
};

}  // namespace zentrik
