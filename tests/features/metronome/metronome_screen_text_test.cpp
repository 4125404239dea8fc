/*
 * Checks the text that the metronome screens show, from interval preview rows down to single hints
 * and labels. The preview test builds settings with a small helper, runs the builder and flattens
 * each returned item into one string, so one vector comparison covers the number, order, title and
 * detail of the rows. The other tests hand literal inputs to the text functions and compare the
 * exact result. No test shares state with another, so they can run in any order.
 */
#include "features/metronome/metronome_screen_text.h"
#include "features/metronome/metronome_interval_preview.h"
#include "features/metronome/qml_metronome_preset.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

// Leaving out max gives settings without a maximum duration, which is what keeps the stop row out
// of the preview. The step is stored even when stepOn is false; the rows must then ignore it and
// read "Keep".
IntervalSettings settings(std::chrono::seconds interval, bool stepOn, std::int64_t step,
                          std::optional<std::chrono::seconds> max = std::nullopt) {
    std::optional<std::chrono::microseconds> maxDuration;
    if (max) maxDuration = *max;
    return IntervalSettings(
        {.interval = interval, .bpmStepEnabled = stepOn, .bpmStep = step, .maxDuration = maxDuration});
}

// Joins the two texts of an item with " | ". That separator belongs to this test, while the bullet
// inside the expected strings comes from the builder.
std::vector<std::string> details(const std::vector<MetronomeIntervalPreviewItem> &items) {
    std::vector<std::string> texts;
    for (const auto &item : items) texts.push_back(item.title + " | " + item.detail);
    return texts;
}

TEST(MetronomeIntervalPreviewTest, RowsForTheFirstFiveIntervalsAndTheStop) {
    using Rows = std::vector<std::string>;
    struct Case {
        const char *name;
        std::int64_t bpm;
        IntervalSettings settings;
        Rows rows;
    };
    // Row n ends at n times the interval, and its tempo is bpm plus n steps, capped at 320: from
    // 310 in steps of 5 the rows read 315, 320, 320. A maximum of 150s with 60s intervals keeps
    // the rows ending at 60s and 120s, then adds the stop at 02:30. At 180s the third row ends
    // exactly on the maximum and stays, with the stop after it. A maximum of 300s still shows the
    // stop, but 301s lies past the fifth end and shows none.
    const Case cases[] = {
        {"kept tempo, no maximum",
         120,
         settings(60s, false, 5),
         {"Interval 1 | After 01:00 • Keep 120 BPM", "Interval 2 | After 02:00 • Keep 120 BPM",
          "Interval 3 | After 03:00 • Keep 120 BPM", "Interval 4 | After 04:00 • Keep 120 BPM",
          "Interval 5 | After 05:00 • Keep 120 BPM"}},
        {"steps clamped at 320 per row",
         310,
         settings(60s, true, 5),
         {"Interval 1 | After 01:00 • Change to 315 BPM", "Interval 2 | After 02:00 • Change to 320 BPM",
          "Interval 3 | After 03:00 • Change to 320 BPM", "Interval 4 | After 04:00 • Change to 320 BPM",
          "Interval 5 | After 05:00 • Change to 320 BPM"}},
        {"steps from the lowest tempo",
         20,
         settings(60s, true, 1),
         {"Interval 1 | After 01:00 • Change to 21 BPM", "Interval 2 | After 02:00 • Change to 22 BPM",
          "Interval 3 | After 03:00 • Change to 23 BPM", "Interval 4 | After 04:00 • Change to 24 BPM",
          "Interval 5 | After 05:00 • Change to 25 BPM"}},
        {"maximum between two ends",
         120,
         settings(60s, false, 5, 150s),
         {"Interval 1 | After 01:00 • Keep 120 BPM", "Interval 2 | After 02:00 • Keep 120 BPM",
          "Stop playback | After 02:30"}},
        {"maximum at an end",
         120,
         settings(60s, false, 5, 180s),
         {"Interval 1 | After 01:00 • Keep 120 BPM", "Interval 2 | After 02:00 • Keep 120 BPM",
          "Interval 3 | After 03:00 • Keep 120 BPM", "Stop playback | After 03:00"}},
        {"maximum before the first end", 120, settings(60s, false, 5, 30s), {"Stop playback | After 00:30"}},
        {"maximum at the fifth end",
         120,
         settings(60s, false, 5, 300s),
         {"Interval 1 | After 01:00 • Keep 120 BPM", "Interval 2 | After 02:00 • Keep 120 BPM",
          "Interval 3 | After 03:00 • Keep 120 BPM", "Interval 4 | After 04:00 • Keep 120 BPM",
          "Interval 5 | After 05:00 • Keep 120 BPM", "Stop playback | After 05:00"}},
        {"maximum past the fifth end",
         120,
         settings(60s, false, 5, 301s),
         {"Interval 1 | After 01:00 • Keep 120 BPM", "Interval 2 | After 02:00 • Keep 120 BPM",
          "Interval 3 | After 03:00 • Keep 120 BPM", "Interval 4 | After 04:00 • Keep 120 BPM",
          "Interval 5 | After 05:00 • Keep 120 BPM"}},
        {"longest interval",
         120,
         settings(3599s, false, 5),
         {"Interval 1 | After 59:59 • Keep 120 BPM", "Interval 2 | After 119:58 • Keep 120 BPM",
          "Interval 3 | After 179:57 • Keep 120 BPM", "Interval 4 | After 239:56 • Keep 120 BPM",
          "Interval 5 | After 299:55 • Keep 120 BPM"}},
        {"empty interval",
         120,
         settings(0s, false, 5),
         {"Interval 1 | After 00:00 • Keep 120 BPM", "Interval 2 | After 00:00 • Keep 120 BPM",
          "Interval 3 | After 00:00 • Keep 120 BPM", "Interval 4 | After 00:00 • Keep 120 BPM",
          "Interval 5 | After 00:00 • Keep 120 BPM"}},
    };
    // Minutes run on past 59 instead of turning into hours: the second end of a 3599s interval is
    // 7198s, which reads 119:58. A zero interval still gives five rows, each at 00:00.
    const MetronomeIntervalPreviewBuilder builder;
    for (const auto &c : cases) EXPECT_EQ(details(builder.build(c.bpm, c.settings)), c.rows) << c.name;
}

// From 1 to 3 taps the hint shows 4 minus the count. Zero taps has its own instruction instead of
// a countdown, and counts above 4 keep the detected text.
TEST(MetronomeScreenTextTest, TapHintCountsDownToDetection) {
    const std::pair<qint64, const char *> cases[] = {{0, "Tap 4x to detect tempo"},
                                                     {1, "3 taps left"},
                                                     {3, "1 taps left"},
                                                     {4, "Tempo detected"},
                                                     {8, "Tempo detected"}};
    for (const auto &[count, hint] : cases) EXPECT_EQ(MetronomeScreenText::tapHint(count), hint) << count;
}

// Values are clamped to 0..59, and text that is not a whole decimal number gives 0, so "1.5" is
// not cut down to 1 and "0x10" is not read as hex. Outer spaces and a plus sign are accepted. A
// number with too many digits for an integer type must still end at 59, not fall back to 0 like
// unreadable text.
TEST(MetronomeScreenTextTest, DurationFieldsCommitWholeNumbersWithinAMinute) {
    const std::pair<const char *, int> cases[] = {
        {"7", 7},  {"75", 59}, {"abc", 0}, {"-3", 0},   {" 12 ", 12},
        {"+5", 5}, {"", 0},    {"1.5", 0}, {"0x10", 0}, {"99999999999999999999999", 59}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(MetronomeScreenText::durationFieldValue(text), value) << text;
    EXPECT_EQ(MetronomeScreenText::twoDigits(5), "05");
    EXPECT_EQ(MetronomeScreenText::twoDigits(42), "42");
}

// An empty result means that the name is acceptable. Outer spaces alone are no error, as "  Ballad
// " shows, but a name of nothing but spaces and tabs counts as empty.
TEST(MetronomeScreenTextTest, PresetNameErrorOnlyForEmptyOrBlankNames) {
    EXPECT_EQ(MetronomeScreenText::presetNameError(""), "Preset name must not be empty.");
    EXPECT_EQ(MetronomeScreenText::presetNameError(" \t "), "Preset name must not be empty.");
    EXPECT_EQ(MetronomeScreenText::presetNameError("  Ballad "), "");
}

// The labels count the pulses added to the beat, so the first entry, with nothing added, reads
// "Off" and the eighth reads "+7". The order of the names matters, because the labels are compared
// as a list.
TEST(MetronomeScreenTextTest, SubdivisionPickerLabels) {
    const auto names = MetronomeScreenText::subdivisionNames();
    ASSERT_EQ(names.size(), 8);
    QStringList labels;
    for (const auto &name : names) labels.append(MetronomeScreenText::subdivisionLabel(name));
    EXPECT_EQ(labels, QStringList({"Off", "+1", "+2", "+3", "+4", "+5", "+6", "+7"}));
}

TEST(MetronomeScreenTextTest, PresetSummaryCountsPulsesPerBeat) {
    // Only the subdivision varies between the presets, so a difference between the two summaries
    // can come from nothing else.
    const auto preset = [](Subdivision subdivision) {
        return QmlMetronomePreset(MetronomePreset({.id = "p",
                                                   .name = "Groove",
                                                   .bpm = 120,
                                                   .beatsPerBar = 4,
                                                   .beatUnit = 4,
                                                   .subdivision = subdivision,
                                                   .accentPattern = {},
                                                   .clickSoundSet = ClickSoundSet{},
                                                   .masterVolumePercent = 80}));
    };
    EXPECT_EQ(preset(Subdivision::one).summary(), "120 BPM · 4/4 · 1 pulses");
    // The last number counts pulses per beat, not per bar: four beats of eight pulses still read
    // 8, not 32.
    EXPECT_EQ(preset(Subdivision::eight).summary(), "120 BPM · 4/4 · 8 pulses");
}

}  // namespace
}  // namespace zentrik
