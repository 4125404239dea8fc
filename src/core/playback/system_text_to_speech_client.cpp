/*
 * Forwards speech requests to the service it owns and turns the service's untyped voice list into
 * typed voices. getVoices awaits a QVariant and gives it to voicesFromPayload, which checks the
 * list, then each entry, then each field, with the service's name carried along to begin the error
 * messages. setVoice goes the other way and flattens a voice into a map of strings.
 */
#include "core/playback/system_text_to_speech_client.h"

#include "core/errors.h"

#include <QVariantList>
#include <QVariantMap>

namespace zentrik {
namespace {

// Compares the stored type instead of asking for a conversion, since a QVariant holding a number
// would also convert to a string.
bool isText(const QVariant &value) {
    return value.typeId() == QMetaType::QString;
}

std::string requireString(const QVariantMap &entry, const char *key, const std::string &serviceName) {
    // A missing key yields an invalid QVariant, so absence, a wrong type and empty text all end in
    // the same error.
    const QVariant value = entry.value(key);
    if (!isText(value) || value.toString().isEmpty())
        throw StateError(serviceName + " voice entry is missing a valid " + key + ".");
    return value.toString().toStdString();
}

std::optional<std::string> optionalString(const QVariantMap &entry, const char *key,
                                          const std::string &serviceName) {
    const QVariant value = entry.value(key);
    // Absent and null both mean a voice without an identifier; a present value that is empty or
    // not a string is an error instead.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (!isText(value) || value.toString().isEmpty())
        throw StateError(serviceName + " voice entry contains an invalid identifier.");
    return value.toString().toStdString();
}

TextToSpeechVoice voiceFromObject(const QVariant &entry, const std::string &serviceName) {
    // The exact type is required, so even a QVariantHash is refused.
    if (entry.typeId() != QMetaType::QVariantMap)
        throw StateError(serviceName + " returned a malformed voice entry.");
    const QVariantMap map = entry.toMap();
    auto name = requireString(map, "name", serviceName);
    auto locale = requireString(map, "locale", serviceName);
    return TextToSpeechVoice(
        {std::move(name), std::move(locale), optionalString(map, "identifier", serviceName)});
}

}  // namespace

SystemTextToSpeechClient::SystemTextToSpeechClient(std::unique_ptr<SpeechService> service)
    : _service(std::move(service)) {}

std::vector<TextToSpeechVoice> SystemTextToSpeechClient::voicesFromPayload(const QVariant &payload,
                                                                           const std::string &serviceName) {
    // Again the exact type: a QStringList is refused although it could be converted. An empty list
    // passes and gives no voices.
    if (payload.typeId() != QMetaType::QVariantList)
        throw StateError(serviceName + " returned an invalid voices payload.");
    std::vector<TextToSpeechVoice> voices;
    // Keeps the service's order. A throw from one entry discards the voices already built.
    for (const QVariant &entry : payload.toList()) voices.push_back(voiceFromObject(entry, serviceName));
    return voices;
}

QCoro::Task<std::vector<TextToSpeechVoice>> SystemTextToSpeechClient::getVoices() {
    const QVariant payload = co_await _service->getVoices();
    co_return voicesFromPayload(payload, _service->name());
}

QCoro::Task<void> SystemTextToSpeechClient::setLanguage(std::string language) {
    co_await _service->setLanguage(std::move(language));
}

QCoro::Task<void> SystemTextToSpeechClient::setVoice(TextToSpeechVoice voice) {
    std::map<std::string, std::string> fields{{"name", voice.name()}, {"locale", voice.locale()}};
    // Without an identifier the key is left out rather than sent empty, mirroring how
    // optionalString reads an absent key.
    if (voice.identifier()) fields.emplace("identifier", *voice.identifier());
    co_await _service->setVoice(std::move(fields));
}

QCoro::Task<void> SystemTextToSpeechClient::speak(std::string text) {
    co_await _service->speak(std::move(text));
}

QCoro::Task<void> SystemTextToSpeechClient::stop() {
    co_await _service->stop();
}

QCoro::Task<void> SystemTextToSpeechClient::awaitSpeakCompletion(bool awaitCompletion) {
    co_await _service->awaitSpeakCompletion(awaitCompletion);
}

}  // namespace zentrik
