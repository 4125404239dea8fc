/*
 * Checks the functions behind the transition step form without any dialog: reading numbers,
 * validating fields, and turning fields into a step's value and cue and back. The fields hold the
 * text as typed, so unreadable input can be put in directly and it is validation that has to name
 * it. Tests start from forNewStep() or forStep(), use withType() to change the type, and then
 * overwrite single fields. A step has one number for its value, which is a count of bars or a
 * total of seconds depending on the type.
 */
#include "features/setlists/transition_step_form.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using Type = SetlistTransitionStepType;

TEST(TransitionStepFormTest, WholeNumbersTakeASignAndSurroundingBlanksOnly) {
    EXPECT_EQ(parseWholeNumber(" 12 "), 12);
    EXPECT_EQ(parseWholeNumber("+3"), 3);
    EXPECT_EQ(parseWholeNumber("-3"), -3);
    // Two signs, fractions, exponents and trailing letters are refused whole; no leading number is
    // taken from "12a". The last text has twenty digits, too many for 64 bits, and gives no number
    // instead of a clamped one.
    for (const auto *text : {"", " ", "1.5", "1e3", "12a", "+-1", "-+1", "++1", "99999999999999999999"}) {
        EXPECT_EQ(parseWholeNumber(text), std::nullopt) << text;
    }
}

TEST(TransitionStepFormTest, EachShownFieldGetsItsFirstFailingMessage) {
    // A case names just the messages it expects. The rest stay at their defaults and are compared
    // too, so a stray message on another field fails the case.
    struct Case {
        const char *name;
        TransitionStepFormFields fields;
        TransitionStepFormErrors errors;
    };
    auto pause = [](std::string minutes, std::string seconds) {
        auto fields = TransitionStepFormFields::forNewStep().withType(Type::pauseTimer);
        fields.minutes = std::move(minutes);
        fields.seconds = std::move(seconds);
        return fields;
    };
    // Needs no withType(), because a new step already counts bars.
    auto bars = [](std::string text) {
        auto fields = TransitionStepFormFields::forNewStep();
        fields.countInBars = std::move(text);
        return fields;
    };
    auto audio = [](AudioCueType cueType, std::string voiceText, std::string path) {
        auto fields = TransitionStepFormFields::forNewStep().withType(Type::audio);
        fields.cueType = cueType;
        fields.voiceText = std::move(voiceText);
        fields.customFilePath = std::move(path);
        return fields;
    };
    // A pause is checked by field and by total: 0:60 breaks the range of the seconds, while 0:00
    // has both fields in range but a total of 0, which is reported at the seconds. Unreadable
    // minutes add nothing to the total, so x:00 gets both messages, yet -1:10 gets one. The
    // largest minutes allowed leave room for 59 seconds: 153722867280912929 * 60 + 59 =
    // 9223372036854775799, 8 below the signed 64-bit limit. One minute more with 59 seconds would
    // pass it.
    const std::vector<Case> cases{
        {"new step", TransitionStepFormFields::forNewStep(), {}},
        {"bars text", bars("two"), {.countInBars = "Enter a whole number"}},
        {"bars 0", bars("0"), {.countInBars = "Must be at least 1"}},
        {"bars beyond a song", bars("100001"), {.countInBars = "Must be at most 100000"}},
        {"manual and back",
         TransitionStepFormFields::forNewStep().withType(Type::manual).withType(Type::countInBars),
         {.countInBars = "Must be at least 1"}},
        {"pause 1:30", pause("1", "30"), {}},
        {"pause 0:60", pause("0", "60"), {.seconds = "0\u201359"}},
        {"pause 0:00", pause("0", "0"), {.seconds = "Must be > 0"}},
        {"pause -1:10", pause("-1", "10"), {.minutes = "Enter 0 or more"}},
        {"pause x:00", pause("x", "0"), {.minutes = "Enter 0 or more", .seconds = "Must be > 0"}},
        // Minutes whose seconds no step value holds; beyond 64 bits the text is no number.
        {"pause 200000000000000000:00",
         pause("200000000000000000", "0"),
         {.minutes = "Enter at most 153722867280912929"}},
        {"pause 153722867280912929:59", pause("153722867280912929", "59"), {}},
        {"pause 99999999999999999999:00",
         pause("99999999999999999999", "0"),
         {.minutes = "Enter 0 or more", .seconds = "Must be > 0"}},
        {"manual ignores bars", TransitionStepFormFields::forNewStep().withType(Type::manual), {}},
        {"blank voice", audio(AudioCueType::voice, "  ", ""), {.voiceText = "Voice text is required"}},
        {"voice", audio(AudioCueType::voice, "Next", ""), {}},
        {"no file", audio(AudioCueType::customFile, "", " "), {.missingCustomFile = true}},
        {"tone", audio(AudioCueType::highPulse, "", ""), {}},
    };
    for (const auto &c : cases) {
        const auto errors = validateTransitionStepForm(c.fields);
        EXPECT_EQ(errors, c.errors) << c.name;
        // passed() has to agree with the messages: true exactly when the expected errors equal a
        // default object, the missing file flag included.
        EXPECT_EQ(errors.passed(), c.errors == TransitionStepFormErrors{}) << c.name;
    }
}

TEST(TransitionStepFormTest, ValuesAndCuesComeFromTheFields) {
    auto pause = TransitionStepFormFields::forNewStep().withType(Type::pauseTimer);
    pause.minutes = "1";
    pause.seconds = "30";
    // 1 * 60 + 30 = 90. The same fields give no cue, because a pause is not an audio step.
    EXPECT_EQ(transitionStepValue(pause), 90);
    EXPECT_EQ(transitionStepCue(pause, std::nullopt), std::nullopt);

    const auto fresh = TransitionStepFormFields::forNewStep();
    EXPECT_EQ(fresh.type, Type::countInBars);
    EXPECT_EQ(transitionStepValue(fresh), 1);

    auto audio = fresh.withType(Type::audio);
    // An audio step has no number of its own, so its value is 0 even though the fields came from a
    // step counting one bar.
    EXPECT_EQ(transitionStepValue(audio), 0);
    // Without an earlier volume the cue gets 100; the 35 passed further down is kept as it is.
    const auto tone = transitionStepCue(audio, std::nullopt);
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->type(), AudioCueType::highPulse);
    EXPECT_EQ(tone->volumePercent(), 100);

    // The fields carry leftovers on purpose. The path loses its blanks, a blank display name
    // becomes no name, and the voice text is left out because the cue is a file.
    audio.cueType = AudioCueType::customFile;
    audio.customFilePath = " /store/a.wav ";
    audio.customFileDisplayName = "  ";
    audio.voiceText = "left over";
    const auto file = transitionStepCue(audio, 35);
    EXPECT_EQ(
        file,
        AudioCue({.type = AudioCueType::customFile, .customFilePath = "/store/a.wav", .volumePercent = 35}));
}

TEST(TransitionStepFormTest, AnEditedStepOpensWithItsValues) {
    const auto pause = TransitionStepFormFields::forStep(
        SetlistTransitionStep({.id = "p", .type = Type::pauseTimer, .value = 90}));
    EXPECT_EQ(pause.minutes, "1");
    EXPECT_EQ(pause.seconds, "30");
    // The raw value also fills the bars field, whatever the type, so 90 seconds show up here as
    // "90".
    EXPECT_EQ(pause.countInBars, "90");

    const auto voice = TransitionStepFormFields::forStep(
        SetlistTransitionStep({.id = "v",
                               .type = Type::audio,
                               .value = 0,
                               .audioCue = AudioCue({.type = AudioCueType::voice,
                                                     .voiceText = "Go",
                                                     .voiceIdentifier = "en",
                                                     .volumePercent = 40})}));
    EXPECT_EQ(voice.cueType, AudioCueType::voice);
    EXPECT_EQ(voice.voiceText, "Go");
    EXPECT_EQ(voice.voiceIdentifier, "en");
    // The value 0 of an audio step splits into 0 minutes, so the hidden pause fields hold readable
    // text as well.
    EXPECT_EQ(voice.minutes, "0");
}

}  // namespace
}  // namespace zentrik
