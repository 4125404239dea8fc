/*
 * Checks how the text-to-speech client turns a speech service's loosely typed voice payload into
 * typed voices, and how it passes requests on. Each test builds a client over a scripted service
 * that answers a fixed payload and writes every other request into a list owned by the test. A
 * payload is accepted whole or rejected with a StateError that carries the service's name and the
 * first problem found. An absent identifier is allowed, but one that is empty or not a text is an
 * error.
 */
#include "core/playback/system_text_to_speech_client.h"

#include "core/errors.h"
#include "support/run_task.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::runTask;

// A speech service that answers a given voice payload and notes requests.
class ScriptedSpeechService final : public SpeechService {
public:
    // The call list is held by reference because the client takes ownership of the service and the
    // test still has to read the list. It must outlive the client, so the tests declare it first.
    explicit ScriptedSpeechService(QVariant payload, std::vector<std::string> &calls)
        : _payload(std::move(payload)), _calls(calls) {}

    std::string name() const override { return "Speech"; }
    // Answers a copy, so the script stays intact and can be asked again.
    QCoro::Task<QVariant> getVoices() override { co_return QVariant(_payload); }
    QCoro::Task<void> setLanguage(std::string language) override {
        _calls.push_back("setLanguage " + language);
        // The co_return makes this body a coroutine, which is what produces the returned task;
        // without it the function would end with no return value.
        co_return;
    }
    QCoro::Task<void> setVoice(std::map<std::string, std::string> voice) override {
        std::string call = "setVoice";
        // A std::map iterates in key order, so the noted text always runs identifier, locale,
        // name, whatever order the client filled them in.
        for (const auto &[key, value] : voice) call += " " + key + "=" + value;
        _calls.push_back(call);
        co_return;
    }
    QCoro::Task<void> speak(std::string text) override {
        _calls.push_back("speak " + text);
        co_return;
    }
    QCoro::Task<void> stop() override {
        _calls.push_back("stop");
        co_return;
    }
    QCoro::Task<void> awaitSpeakCompletion(bool awaitCompletion) override {
        _calls.push_back(awaitCompletion ? "await true" : "await false");
        co_return;
    }

private:
    QVariant _payload;
    std::vector<std::string> &_calls;
};

// Tells two cases apart: with nullopt the map has no identifier key at all, while QVariant() puts
// the key in with a null value. The client must read both as a voice without an identifier.
QVariantMap entry(QVariant name, QVariant locale, std::optional<QVariant> identifier = std::nullopt) {
    QVariantMap map{{"name", name}, {"locale", locale}};
    if (identifier) map.insert("identifier", *identifier);
    return map;
}

TEST(SystemTextToSpeechClientTest, VoicesComeInTheServicesOrder) {
    std::vector<std::string> calls;
    // Alex has an identifier, Anna lacks the key and Nil has it with a null value. The locale
    // "de_DE" must come back with its underscore, not rewritten to a hyphen.
    const QVariantList payload{entry("Alex", "en-US", QVariant("com.alex")), entry("Anna", "de_DE"),
                               entry("Nil", "fr-FR", QVariant())};
    SystemTextToSpeechClient client(std::make_unique<ScriptedSpeechService>(payload, calls));
    const auto voices = runTask(client.getVoices());
    EXPECT_EQ(voices, (std::vector{TextToSpeechVoice({"Alex", "en-US", "com.alex"}),
                                   TextToSpeechVoice({"Anna", "de_DE", std::nullopt}),
                                   TextToSpeechVoice({"Nil", "fr-FR", std::nullopt})}));
}

// One bad entry spoils the list: in "entry not a map" a good Alex comes before the number 7, and
// the call still throws instead of returning Alex alone. The case with both fields empty fixes the
// order of the checks, name before locale.
TEST(SystemTextToSpeechClientTest, AMalformedVoiceListFailsWhole) {
    const struct {
        const char *label;
        QVariant payload;
        const char *message;
    } cases[] = {
        {"not a list", QVariant(QVariantMap{}), "Speech returned an invalid voices payload."},
        {"a text", QVariant("voices"), "Speech returned an invalid voices payload."},
        {"entry not a map", QVariantList{entry("Alex", "en-US"), QVariant(7)},
         "Speech returned a malformed voice entry."},
        {"no name", QVariantList{QVariantMap{{"locale", "en-US"}}},
         "Speech voice entry is missing a valid name."},
        {"empty name", QVariantList{entry("", "en-US")}, "Speech voice entry is missing a valid name."},
        {"numeric name", QVariantList{entry(5, "en-US")}, "Speech voice entry is missing a valid name."},
        {"no locale", QVariantList{QVariantMap{{"name", "Alex"}}},
         "Speech voice entry is missing a valid locale."},
        {"name checked first", QVariantList{entry("", "")}, "Speech voice entry is missing a valid name."},
        {"empty identifier", QVariantList{entry("Alex", "en-US", QVariant(""))},
         "Speech voice entry contains an invalid identifier."},
        {"numeric identifier", QVariantList{entry("Alex", "en-US", QVariant(12))},
         "Speech voice entry contains an invalid identifier."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> calls;
        SystemTextToSpeechClient client(std::make_unique<ScriptedSpeechService>(c.payload, calls));
        // The message is compared as well as the type, hence the try block. ADD_FAILURE does not
        // throw, so a case that wrongly succeeds is recorded and the remaining cases still run.
        try {
            runTask(client.getVoices());
            ADD_FAILURE() << "must fail";
        } catch (const StateError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST(SystemTextToSpeechClientTest, RequestsPassToTheService) {
    std::vector<std::string> calls;
    SystemTextToSpeechClient client(std::make_unique<ScriptedSpeechService>(QVariantList{}, calls));
    runTask(client.awaitSpeakCompletion(true));
    runTask(client.setLanguage("en-GB"));
    runTask(client.setVoice(TextToSpeechVoice({"Alex", "en-GB", "com.alex"})));
    // A voice without an identifier must reach the service with that key left out, not with an
    // empty value.
    runTask(client.setVoice(TextToSpeechVoice({"Anna", "de-DE", std::nullopt})));
    runTask(client.speak("Bridge"));
    runTask(client.stop());
    EXPECT_EQ(calls, (std::vector<std::string>{"await true", "setLanguage en-GB",
                                               "setVoice identifier=com.alex locale=en-GB name=Alex",
                                               "setVoice locale=de-DE name=Anna", "speak Bridge", "stop"}));
}

}  // namespace
}  // namespace zentrik
