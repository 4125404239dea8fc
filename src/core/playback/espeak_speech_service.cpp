/*
 * Speaks a text by synthesising it, wrapping the samples as a WAV file in memory and playing that
 * as a mixer voice. Each speak and stop raises the _utterance counter; speak compares its own
 * number with it after synthesis and after loading, and gives up when a newer call has taken over.
 * The voice being played is kept in _current, which _silence empties and stops.
 */
#include "core/playback/espeak_speech_service.h"

#include "core/playback/wave_file_encoder.h"

#include <QCoro/QCoroFuture>
#include <QVariantList>
#include <QVariantMap>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

// How often a spoken text is checked for its end.
constexpr auto kEndPoll = 10ms;

QByteArray waveFileOf(const zt::speech::Pcm &pcm) {
    std::vector<float> samples;
    samples.reserve(pcm.samples.size());
    // Scales 16-bit samples to -1..1: -32,768 becomes -1.0 and 16,384 becomes 0.5.
    for (const std::int16_t sample : pcm.samples) samples.push_back(static_cast<float>(sample) / 32768.0f);
    return WaveFileEncoder().encode(1, samples, pcm.sampleRate);
}

}  // namespace

EspeakSpeechService::EspeakSpeechService(MixerClient &client, zt::async::TimerFactory &timers)
    : _client(client), _timers(timers) {}

QCoro::Task<QVariant> EspeakSpeechService::getVoices() {
    const auto voices = co_await _synthesizer.listVoices();
    QVariantList list;
    for (const auto &voice : voices) {
        if (voice.name.empty() || voice.language.empty()) continue;
        list.append(QVariantMap{{"name", QString::fromStdString(voice.name)},
                                {"locale", QString::fromStdString(voice.language)},
                                {"identifier", QString::fromStdString(voice.identifier)}});
    }
    co_return list;
}

QCoro::Task<void> EspeakSpeechService::setLanguage(std::string language) {
    _language = std::move(language);
    co_return;
}

QCoro::Task<void> EspeakSpeechService::setVoice(std::map<std::string, std::string> voice) {
    const auto identifier = voice.find("identifier");
    // A map without an identifier clears the earlier one, so that the language decides the voice.
    _voiceIdentifier = identifier != voice.end() ? identifier->second : std::string();
    if (const auto locale = voice.find("locale"); locale != voice.end()) _language = locale->second;
    co_return;
}

QCoro::Task<void> EspeakSpeechService::speak(std::string text) {
    // Taken before the first co_await, so that a call arriving during any wait below gets a higher
    // number.
    const std::uint64_t utterance = ++_utterance;
    co_await _silence();
    // Built before the co_await: GCC 12 destroys braced temporaries of an awaited expression twice.
    auto synthesis =
        _synthesizer.synthesize(std::move(text), zt::speech::VoiceChoice{_voiceIdentifier, _language});
    zt::speech::Pcm pcm;
    try {
        pcm = co_await synthesis;
    } catch (const zt::speech::Cancelled &) {
        co_return;  // stopped or replaced while synthesising
    }
    if (utterance != _utterance) co_return;
    const auto source = co_await _client.loadBytes("speech", waveFileOf(pcm));
    // The source is already loaded here, so a replaced text has to give it back before leaving.
    if (utterance != _utterance) {
        _client.disposeSource(source);
        co_return;
    }
    const auto voice = co_await _client.play(source, 1.0);
    // Played once: the mixer frees the samples when the voice ends.
    _client.disposeSource(source);
    _current = Utterance{source, voice};
    if (_awaitCompletion) co_await _untilSpoken(utterance, voice);
}

QCoro::Task<void> EspeakSpeechService::_untilSpoken(std::uint64_t utterance, zt::mixer::VoiceHandle voice) {
    // Ends when the voice has finished, or within one poll after a newer text or a stop raised the
    // counter.
    while (utterance == _utterance && _client.isValidVoiceHandle(voice))
        co_await zt::async::delay(_timers, kEndPoll);
}

QCoro::Task<void> EspeakSpeechService::stop() {
    // Raised first, so that a speak that is still waiting finds its number outdated when it
    // resumes.
    ++_utterance;
    _synthesizer.cancelAll();
    co_await _silence();
}

QCoro::Task<void> EspeakSpeechService::_silence() {
    // Emptied before the co_await, so that an overlapping call does not stop the same source
    // again.
    const auto current = std::exchange(_current, std::nullopt);
    if (current && _client.isInitialized()) co_await _client.stopSourceVoices(current->source);
}

QCoro::Task<void> EspeakSpeechService::awaitSpeakCompletion(bool awaitCompletion) {
    _awaitCompletion = awaitCompletion;
    co_return;
}

}  // namespace zentrik
