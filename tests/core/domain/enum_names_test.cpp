/*
 * Checks the conversion between enum values and their names for the domain enums. The typed tests
 * run the same round trip and case check on every enum in the type list, and the plain tests pin
 * exact texts, order and error messages. Names must match exactly, since a lookup that fails
 * throws instead of falling back to a default. The last test covers the pulse count and label of a
 * subdivision.
 */
#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/setlist.h"
#include "core/domain/song_beatmap.h"
#include "core/domain/subdivision.h"
#include "core/errors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

namespace zentrik {
namespace {

// The fixture is empty and exists to carry the type. Each typed test below is built once per enum
// in the list and sees it as TypeParam, so a new enum is covered by adding it there.
template <typename E>
class EnumNamesTest : public ::testing::Test {};

using DomainEnums = ::testing::Types<AccentLevel, Subdivision, ClickSoundSet, AudioCueType,
                                     SetlistTransitionStepType, SongBeatmapBarKind, SongBeatmapEventKind>;
TYPED_TEST_SUITE(EnumNamesTest, DomainEnums);

TYPED_TEST(EnumNamesTest, EveryValueRoundTripsThroughItsName) {
    for (const TypeParam value : enumValues<TypeParam>()) {
        // This also shows that names are unique within an enum: if two values shared one, the
        // lookup could return only one of them and the other would fail.
        EXPECT_EQ(enumByName<TypeParam>(enumName(value)), value) << enumName(value);
    }
}

TYPED_TEST(EnumNamesTest, NameInAnotherCaseNamesNoValue) {
    for (const TypeParam value : enumValues<TypeParam>()) {
        std::string upper(enumName(value));
        // The inner cast is needed because toupper() is undefined for negative char values. The
        // test relies on names starting with a lower-case letter; otherwise the text would not
        // change and the lookup would succeed.
        upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
        EXPECT_THROW(enumByName<TypeParam>(upper), InvalidArgumentError) << upper;
    }
}

TEST(EnumNamesTest, NamesAndTextFormsInDeclarationOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {enumText(AccentLevel::high), "AccentLevel.high"},
        {enumText(AccentLevel::mute), "AccentLevel.mute"},
        {enumText(Subdivision::eight), "Subdivision.eight"},
        {enumText(ClickSoundSet::drumKit), "ClickSoundSet.drumKit"},
        {enumText(ClickSoundSet::mightyKit), "ClickSoundSet.mightyKit"},
        {enumText(AudioCueType::customFile), "AudioCueType.customFile"},
        {enumText(SetlistTransitionStepType::pauseTimer), "SetlistTransitionStepType.pauseTimer"},
        {enumText(SongBeatmapBarKind::countIn), "SongBeatmapBarKind.countIn"},
        {enumText(SongBeatmapEventKind::songMarker), "SongBeatmapEventKind.songMarker"},
    };
    for (const auto &[actual, expected] : cases) EXPECT_EQ(actual, expected);

    EXPECT_EQ(enumValues<ClickSoundSet>().size(), 6u);
    // Ties the list to declaration order, so moving drumKit from third place fails here.
    EXPECT_EQ(enumValues<ClickSoundSet>()[2], ClickSoundSet::drumKit);
    EXPECT_EQ(enumByName<AudioCueType>("highPulse"), AudioCueType::highPulse);
}

TEST(EnumNamesTest, UnknownNameIsAnInvalidArgumentCarryingTheName) {
    try {
        enumByName<AccentLevel>("High");
        FAIL() << "no error";
    } catch (const InvalidArgumentError &error) {
        // message() holds only the reason, while errorText() adds the argument's name and the
        // rejected text in quotes.
        EXPECT_EQ(error.message(), "No enum value with that name");
        EXPECT_EQ(errorText(error), "Invalid argument (name): No enum value with that name: \"High\"");
    }
    // An empty name gets no default, and the trailing space in the next case is not trimmed away.
    EXPECT_THROW(enumByName<ClickSoundSet>(""), InvalidArgumentError);
    EXPECT_THROW(enumByName<ClickSoundSet>("tock "), InvalidArgumentError);
}

TEST(SubdivisionTest, PulseCountAndPickerLabel) {
    // The label counts the pulses added to the beat itself, one less than the pulse count: four
    // pulses give +3. With one pulse nothing is added, so it reads Off.
    const struct {
        Subdivision subdivision;
        std::int64_t pulses;
        const char *label;
    } cases[] = {
        {Subdivision::one, 1, "Off"},
        {Subdivision::two, 2, "+1"},
        {Subdivision::four, 4, "+3"},
        {Subdivision::eight, 8, "+7"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pulseCount(c.subdivision), c.pulses) << enumText(c.subdivision);
        EXPECT_EQ(displayLabel(c.subdivision), c.label) << enumText(c.subdivision);
    }
}

}  // namespace
}  // namespace zentrik
