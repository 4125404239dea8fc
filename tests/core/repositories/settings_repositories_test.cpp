/*
 * Checks how the metronome and mixer settings travel through one JSON preferences file: defaults
 * for absent keys, saved values read back, errors for malformed ones. A test writes text to the
 * file or saves a state, then loads it through a store opened on the same path, so what passes
 * between two helper calls passes through the disk. Where a test keeps one store over several
 * steps, it checks what that store does after a failed read. The two repositories share the file
 * under keys of their own, prefixed metronome_ and mixer_.
 */
#include "core/repositories/preferences_metronome_settings_repository.h"
#include "core/repositories/preferences_mixer_settings_repository.h"

#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using testing::runTask;
using zt::prefs::Preferences;

// A preferences file in a new temporary folder (not yet created), opened
// afresh for each store as a new start of the application would.
class SettingsRepositoriesTest : public ::testing::Test {
protected:
    // The support folder does not exist at first, so a test that saves without writeFile also
    // shows that a save creates it.
    QString path() const { return _folder.filePath("support/preferences.json"); }

    // Replaces the whole content, since WriteOnly alone truncates. The folder comes first because
    // QFile does not create directories. A failed ASSERT ends this helper but not the calling
    // test, which would go on with the former content or none.
    void writeFile(const QByteArray &text) {
        QFile file(path());
        ASSERT_TRUE(QDir(_folder.path()).mkpath("support"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The file as a new start reads it.
    Preferences stored() const { return Preferences(path()); }

    // Opens a store of its own on every call, so nothing an earlier one held in memory can reach
    // the result. The temporary repository lives to the end of the full expression, which covers
    // the whole run of the task.
    MetronomeScreenState loadMetronome() {
        PreferencesStore store(path());
        return runTask(PreferencesMetronomeSettingsRepository(store).load());
    }
    void saveMetronome(const MetronomeScreenState &state) {
        PreferencesStore store(path());
        runTask(PreferencesMetronomeSettingsRepository(store).save(state));
    }
    // Turns the exception of a load into its text for the table of messages. A load that succeeds
    // gives a text that no row expects, so the row fails.
    std::string metronomeLoadFailure() {
        try {
            loadMetronome();
        } catch (const std::exception &error) {
            return error.what();
        }
        return "no failure";
    }
    AudioMixerState loadMixer() {
        PreferencesStore store(path());
        return runTask(PreferencesMixerSettingsRepository(store).load());
    }

private:
    // Removed with its contents when the fixture ends; GoogleTest makes a new fixture for each
    // test, so no file is carried over.
    QTemporaryDir _folder;
};

IntervalSettings interval(std::chrono::microseconds length, bool stepOn, std::int64_t step,
                          std::optional<std::chrono::microseconds> maxDuration = std::nullopt) {
    return IntervalSettings(
        {.interval = length, .bpmStepEnabled = stepOn, .bpmStep = step, .maxDuration = maxDuration});
}

TEST_F(SettingsRepositoriesTest, WithoutAFileBothStoresLoadTheirDefaults) {
    const MetronomeScreenState state = loadMetronome();
    EXPECT_EQ(state, MetronomeScreenState::initial());
    EXPECT_EQ(state.bpm(), 120);
    EXPECT_EQ(state.clickSoundSet(), ClickSoundSet::tock);
    EXPECT_EQ(state.masterVolumePercent(), 80);
    EXPECT_EQ(state.accentPattern(), (std::vector<AccentLevel>{AccentLevel::high, AccentLevel::normal,
                                                               AccentLevel::normal, AccentLevel::normal}));
    EXPECT_EQ(state.intervalSettings(), std::nullopt);
    EXPECT_EQ(state.appliedPresetId(), std::nullopt);
    // The four volumes stand in the order metronome, song, cue, transition.
    EXPECT_EQ(loadMixer(), AudioMixerState({80, 80, 80, 80}));
    // Loading writes nothing, not even the defaults.
    EXPECT_FALSE(QFile::exists(path()));
}

// An absent key takes its default, and metronome_interval_ms decides whether there is interval
// training at all: 45000 alone gives 45 s, whereas a step of 10 without it gives none. The accent
// pattern is a string that itself holds JSON, hence the quotes around []; an empty list there is a
// value and does not bring back the default.
TEST_F(SettingsRepositoriesTest, StoredKeysFillInOverTheDefaults) {
    struct Case {
        const char *name;
        QByteArray file;
        MetronomeScreenState expected;
    };
    const MetronomeScreenState initial = MetronomeScreenState::initial();
    const Case cases[] = {
        {"only the interval: step off, 1 BPM, no limit", R"({"metronome_interval_ms": 45000})",
         initial.copyWith({.intervalSettings = interval(45s, false, 1)})},
        {"a step without the interval: no training",
         R"({"metronome_interval_bpm_step": 10, "metronome_interval_bpm_step_enabled": true})", initial},
        {"out-of-range values are kept as stored",
         R"({"metronome_bpm": 999, "metronome_beat_unit": 3, "metronome_master_volume": -4})",
         initial.copyWith({.bpm = 999, .beatUnit = 3, .masterVolumePercent = -4})},
        {"an empty accent list stays empty", R"({"metronome_accent_pattern": "[]"})",
         initial.copyWith({.accentPattern = std::vector<AccentLevel>{}})},
        {"names and the preset id",
         R"({"metronome_subdivision": "eight", "metronome_click_sound_set": "mightyKit",
             "metronome_applied_preset_id": "p-1", "unrelated": 1.5})",
         initial.copyWith({.subdivision = Subdivision::eight,
                           .clickSoundSet = ClickSoundSet::mightyKit,
                           .appliedPresetId = "p-1"})},
    };
    for (const Case &testCase : cases) {
        writeFile(testCase.file);
        EXPECT_EQ(loadMetronome(), testCase.expected) << testCase.name;
    }
}

// The five accents for four beats per bar come back as five: neither save nor load fits the list
// to the meter.
TEST_F(SettingsRepositoriesTest, AMetronomeStateComesBackAsSavedAfterARestart) {
    const MetronomeScreenState state(
        {.bpm = 87,
         .beatsPerBar = 4,
         .beatUnit = 8,
         .subdivision = Subdivision::three,
         .clickSoundSet = ClickSoundSet::drumKit,
         .masterVolumePercent = 55,
         .tapTempoTapCount = 3,
         .accentPattern = {AccentLevel::high, AccentLevel::low, AccentLevel::mute, AccentLevel::normal,
                           AccentLevel::low},
         .intervalSettings = interval(30s, true, 4, 10min),
         .appliedPresetId = "preset"});
    saveMetronome(state);
    // The tap count of 3 is not stored and comes back as 0; the rest must match exactly.
    EXPECT_EQ(loadMetronome(), state.copyWith({.tapTempoTapCount = 0}));
}

TEST_F(SettingsRepositoriesTest, ASaveWritesEveryKeyWithItsTypeAndRemovesTheAbsentOnes) {
    // This first save fills the optional keys, because their absence after the next one proves a
    // removal only if they were there before.
    const MetronomeScreenState withEverything = MetronomeScreenState::initial().copyWith(
        {.intervalSettings = interval(20s, true, 2, 5min), .appliedPresetId = "p"});
    saveMetronome(withEverything);
    EXPECT_EQ(stored().getInt("metronome_interval_max_duration_ms"), 300000);
    EXPECT_EQ(stored().getString("metronome_applied_preset_id"), "p");

    // Durations are truncated to whole milliseconds.
    saveMetronome(
        MetronomeScreenState::initial().copyWith({.intervalSettings = interval(90s + 999us, true, 3)}));
    Preferences file = stored();
    EXPECT_EQ(file.getInt("metronome_bpm"), 120);
    EXPECT_EQ(file.getInt("metronome_beats_per_bar"), 4);
    EXPECT_EQ(file.getInt("metronome_beat_unit"), 4);
    EXPECT_EQ(file.getString("metronome_subdivision"), "one");
    EXPECT_EQ(file.getString("metronome_click_sound_set"), "tock");
    EXPECT_EQ(file.getInt("metronome_master_volume"), 80);
    EXPECT_EQ(file.getString("metronome_accent_pattern"), R"(["high","normal","normal","normal"])");
    // Rounding to the nearest would give 90001 here.
    EXPECT_EQ(file.getInt("metronome_interval_ms"), 90000);
    EXPECT_EQ(file.getBool("metronome_interval_bpm_step_enabled"), true);
    EXPECT_EQ(file.getInt("metronome_interval_bpm_step"), 3);
    // If these keys stayed, the next load would bring back the old limit of 300000 ms and the
    // preset p.
    EXPECT_FALSE(file.contains("metronome_interval_max_duration_ms"));
    EXPECT_FALSE(file.contains("metronome_applied_preset_id"));
    EXPECT_FALSE(file.contains("metronome_tap_tempo_tap_count"));

    // Without training its four keys go together; a leftover metronome_interval_ms would switch it
    // on again at the next load.
    saveMetronome(MetronomeScreenState::initial());
    file = stored();
    for (const char *key : {"metronome_interval_ms", "metronome_interval_bpm_step_enabled",
                            "metronome_interval_bpm_step", "metronome_interval_max_duration_ms"})
        EXPECT_FALSE(file.contains(key)) << key;
}

TEST_F(SettingsRepositoriesTest, AMetronomeLoadFailsAsAWholeOnAnyMalformedKey) {
    struct Case {
        QByteArray file;
        std::string failure;
    };
    const Case cases[] = {
        {R"({"metronome_bpm": "fast"})", R"(Preference "metronome_bpm" holds a string, not an integer)"},
        {R"({"metronome_beat_unit": 4.0})",
         R"(Preference "metronome_beat_unit" holds another kind of value, not an integer)"},
        {R"({"metronome_interval_ms": 1000, "metronome_interval_bpm_step_enabled": 1})",
         R"(Preference "metronome_interval_bpm_step_enabled" holds an integer, not a boolean)"},
        {R"({"metronome_applied_preset_id": 7})",
         R"(Preference "metronome_applied_preset_id" holds an integer, not a string)"},
        {R"({"metronome_accent_pattern": ["high"]})",
         R"(Preference "metronome_accent_pattern" holds another kind of value, not a string)"},
        {R"({"metronome_accent_pattern": "{\"high\": 1}"})",
         "Format error: Accent pattern JSON must decode to a list."},
        {R"({"metronome_accent_pattern": "[\"high\", 2]"})",
         "Format error: Accent pattern item must be a string."},
        {R"({"metronome_accent_pattern": "[\"High\"]"})",
         "Invalid argument (name): No enum value with that name: \"High\""},
        {R"({"metronome_subdivision": "nine"})",
         "Invalid argument (name): No enum value with that name: \"nine\""},
        {R"({"metronome_click_sound_set": "Tock"})",
         "Invalid argument (name): No enum value with that name: \"Tock\""},
        {R"({"metronome_interval_ms": 1000, "metronome_interval_max_duration_ms": 18446744073739552})",
         "Invalid argument (metronome_interval_max_duration_ms): must be at most 9223372036854775: "
         "18446744073739552"},
        {R"({"metronome_interval_ms": -9223372036854775807})",
         "Invalid argument (metronome_interval_ms): must be at least -9223372036854775: "
         "-9223372036854775807"},
    };
    for (const Case &testCase : cases) {
        writeFile(testCase.file);
        EXPECT_EQ(metronomeLoadFailure(), testCase.failure) << testCase.file.toStdString();
    }
    writeFile(R"({"metronome_accent_pattern": "[high"})");
    EXPECT_TRUE(metronomeLoadFailure().starts_with("Format error: ")) << metronomeLoadFailure();
}

// A save succeeds over a value that a load refuses, and it changes its own keys alone: after the
// metronome save the mixer key still holds true, so the mixer's load throws until its own save
// replaces the value.
TEST_F(SettingsRepositoriesTest, ASaveOverwritesAWrongTypedKey) {
    writeFile(R"({"metronome_bpm": "fast", "mixer_cue_volume": true})");
    saveMetronome(MetronomeScreenState::initial().copyWith({.bpm = 140}));
    EXPECT_EQ(loadMetronome().bpm(), 140);

    PreferencesStore store(path());
    PreferencesMixerSettingsRepository mixer(store);
    EXPECT_THROW(runTask(mixer.load()), zt::prefs::WrongTypeError);
    runTask(mixer.save(AudioMixerState({0, 100, 35, 80})));
    EXPECT_EQ(loadMixer(), AudioMixerState({0, 100, 35, 80}));
}

TEST_F(SettingsRepositoriesTest, MixerVolumesComeBackAsSavedUnclamped) {
    writeFile(R"({"mixer_song_volume": 12})");
    EXPECT_EQ(loadMixer(), AudioMixerState({80, 12, 80, 80}));

    PreferencesStore store(path());
    runTask(PreferencesMixerSettingsRepository(store).save(AudioMixerState({150, -1, 7, 64})));
    EXPECT_EQ(loadMixer(), AudioMixerState({150, -1, 7, 64}));
    // The keys are checked one by one because a save and a load that swapped two of them alike
    // would pass the comparison above.
    EXPECT_EQ(stored().getInt("mixer_metronome_volume"), 150);
    EXPECT_EQ(stored().getInt("mixer_song_volume"), -1);
    EXPECT_EQ(stored().getInt("mixer_cue_volume"), 7);
    EXPECT_EQ(stored().getInt("mixer_transition_volume"), 64);
}

// One store serves both loads, so the second shows that a failed read is not remembered: a file
// repaired meanwhile is read without a restart.
TEST_F(SettingsRepositoriesTest, AnUnreadableFileFailsTheLoadAndIsReadAgainAtTheNextUse) {
    writeFile("not json");
    PreferencesStore store(path());
    PreferencesMixerSettingsRepository mixer(store);
    EXPECT_THROW(runTask(mixer.load()), zt::prefs::CorruptFileError);
    writeFile(R"({"mixer_cue_volume": 5})");
    EXPECT_EQ(runTask(mixer.load()).cueVolumePercent(), 5);
}

// After a failed load, a save keeps the old bytes under the same name with .unreadable added and
// writes a new file, so the same store can load again. In the second round the copy from the first
// is still there and must give way to the new one.
TEST_F(SettingsRepositoriesTest, ASaveSetsAnUnreadableFileAsideInsteadOfFailingForEver) {
    // Nesting this deep once overflowed the stack at every start.
    const QByteArray deep =
        "{\"mixer_cue_volume\": " + QByteArray(80'000, '[') + QByteArray(80'000, ']') + "}";
    // The brackets of the deep text match, 80000 of each kind, yet it must be reported as corrupt
    // just like the plain words.
    for (const QByteArray &unreadable : {QByteArray("not json"), deep}) {
        writeFile(unreadable);
        PreferencesStore store(path());
        PreferencesMixerSettingsRepository mixer(store);
        EXPECT_THROW(runTask(mixer.load()), zt::prefs::CorruptFileError);
        runTask(mixer.save(AudioMixerState({10, 20, 30, 40})));
        EXPECT_EQ(runTask(mixer.load()), AudioMixerState({10, 20, 30, 40}));
        QFile setAside(path() + ".unreadable");
        ASSERT_TRUE(setAside.open(QIODevice::ReadOnly));
        EXPECT_EQ(setAside.readAll(), unreadable);
    }
}

}  // namespace
}  // namespace zentrik
