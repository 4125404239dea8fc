/*
 * Fixes the wording of the setlist screens: song counts, pause times and the subtitle under each
 * transition step. The tests pass literal values to free functions and compare the returned
 * strings, with a small helper building the steps for the subtitle table.
 */
#include "features/setlists/setlist_texts.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

// All steps share one id, as no expected subtitle contains it.
SetlistTransitionStep step(SetlistTransitionStepType type, std::int64_t value,
                           std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep({.id = "s", .type = type, .value = value, .audioCue = std::move(cue)});
}

TEST(SetlistTextsTest, SongCountsSayOneSongAndOtherwiseSongs) {
    EXPECT_EQ(songCountText(0), "0 songs");
    EXPECT_EQ(songCountText(1), "1 song");
    EXPECT_EQ(songCountText(2), "2 songs");
}

// Minutes are padded to two digits but not turned into hours: 6005s is 100 times 60 plus 5, so it
// reads "100:05".
TEST(SetlistTextsTest, PausesReadAsPaddedMinutesAndSeconds) {
    EXPECT_EQ(formatPauseTimer(45), "00:45");
    EXPECT_EQ(formatPauseTimer(90), "01:30");
    EXPECT_EQ(formatPauseTimer(3600), "60:00");
    EXPECT_EQ(formatPauseTimer(6005), "100:05");
}

TEST(SetlistTextsTest, StepSubtitlesFollowTheirType) {
    struct Case {
        SetlistTransitionStep step;
        std::string subtitle;
    };
    const auto cue = [](AudioCueType type, std::optional<std::string> text, std::optional<std::string> path,
                        std::optional<std::string> name) {
        return AudioCue({.type = type,
                         .voiceText = std::move(text),
                         .customFilePath = std::move(path),
                         .customFileDisplayName = std::move(name),
                         .volumePercent = 100});
    };
    // The value shows up only for count-in bars and pauses; the other types pass 0. For an audio
    // step the cue decides: without one the subtitle says so, and a voice cue without text leaves
    // the part after the colon empty. A custom file shows its display name and falls back to its
    // path when it has none.
    const std::vector<Case> cases{
        {step(SetlistTransitionStepType::countInBars, 1), "1 bars"},
        {step(SetlistTransitionStepType::pauseTimer, 45), "00:45"},
        {step(SetlistTransitionStepType::manual, 0), "Wait for manual continue"},
        {step(SetlistTransitionStepType::audio, 0), "No audio cue"},
        {step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::voice, "Next up", {}, {})),
         "Voice: Next up"},
        {step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::voice, {}, {}, {})), "Voice: "},
        {step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::customFile, {}, "/a/b.wav", "b.wav")),
         "Custom file: b.wav"},
        {step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::customFile, {}, "/a/b.wav", {})),
         "Custom file: /a/b.wav"},
        {step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::maxSignal, {}, {}, {})), "Max signal"},
        {step(SetlistTransitionStepType::audio, 0, cue(AudioCueType::highPulse, {}, {}, {})), "High pulse"},
    };
    for (const auto &c : cases) EXPECT_EQ(transitionStepSubtitle(c.step), c.subtitle);
    // The type label is separate from the subtitle and does not depend on the cue.
    EXPECT_EQ(transitionStepTypeLabel(SetlistTransitionStepType::audio), "Audio cue");
}

}  // namespace
}  // namespace zentrik
