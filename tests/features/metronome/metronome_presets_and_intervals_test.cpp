/*
 * Drives the metronome controller through preset operations and interval edits, then compares its
 * state with two records of the outcome: the presets read back from the repository and the
 * requests received by the fake settings store. Preset operations that reach the database are
 * tasks, so C++ callers finish them with runTask before looking, while plain setters can be
 * checked as soon as they return. Cases inside a test share one controller, so their order matters
 * wherever an edit builds on the previous one. The closing test replaces the fake settings store
 * with a real preferences file and a second controller.
 */
#include "metronome_screen_controller_test.h"

#include "core/errors.h"
#include "core/repositories/preferences_metronome_settings_repository.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;
using A = AccentLevel;

// The defaults equal what the controller holds right after interval mode is switched on apart from
// the duration: step off, step size 5, no maximum. So interval(60s) stands for freshly enabled
// settings.
IntervalSettings interval(std::chrono::microseconds duration, bool stepOn = false, std::int64_t step = 5,
                          std::optional<std::chrono::microseconds> max = {}) {
    return IntervalSettings(
        {.interval = duration, .bpmStepEnabled = stepOn, .bpmStep = step, .maxDuration = max});
}

// Tempo, meter, accents and click sound all differ from the initial state, so a field that
// applying a preset failed to take over would show up. The accent pattern has three entries to
// match beatsPerBar.
MetronomePreset preset(const std::string &id, std::optional<IntervalSettings> intervalSettings = {}) {
    return MetronomePreset({.id = id,
                            .name = "Preset " + id,
                            .bpm = 88,
                            .beatsPerBar = 3,
                            .beatUnit = 8,
                            .subdivision = Subdivision::two,
                            .accentPattern = {A::high, A::low, A::low},
                            .clickSoundSet = ClickSoundSet::blip,
                            .masterVolumePercent = 70,
                            .intervalSettings = intervalSettings});
}

class MetronomePresetsTest : public MetronomeScreenControllerTest {
protected:
    // Reads through the repository instead of the controller, so tests see what was really stored.
    std::vector<MetronomePreset> storedPresets() { return runTask(presets.getAllPresets()); }
};

TEST_F(MetronomePresetsTest, SavingTheCurrentSettingsStoresATrimmedPresetAndAppliesIt) {
    controller.setBpm(96);
    controller.setIntervalModeEnabled(true);
    runTask(controller.saveCurrentPreset(std::string("  Warm up  ")));

    const auto stored = storedPresets();
    ASSERT_EQ(stored.size(), 1u);
    const MetronomePreset &saved = stored[0];
    // The pattern is a random (version 4) UUID in lower case: the third group starts with 4 and
    // the fourth with 8, 9, a or b. The id is generated, so its form is all that can be checked.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(QString::fromStdString(saved.id()))
                    .hasMatch())
        << saved.id();
    EXPECT_EQ(saved.name(), "Warm up");
    EXPECT_EQ(saved.bpm(), 96);
    EXPECT_EQ(saved.accentPattern(), controller.state().accentPattern());
    // Switching interval mode on supplies one minute, and the preset takes those settings along.
    EXPECT_EQ(saved.intervalSettings(), interval(60s));
    EXPECT_EQ(controller.state().appliedPresetId(), saved.id());
    // The id of the applied preset belongs to the saved state, so the last save has to come after
    // the new preset was marked.
    EXPECT_EQ(settings.saveRequests().back(), controller.state());
}

// A refusal must come before any effect: no stored preset, no applied mark, no settings save. The
// second case shows that the controller may hold an interval of zero while editing, though a
// preset may not contain one.
TEST_F(MetronomePresetsTest, RefusedPresetsStoreNothingAndChangeNothing) {
    struct Case {
        const char *name;
        std::function<void()> prepare;
        std::string presetName;
        std::string failure;
    };
    const Case cases[] = {
        {"blank name", [] {}, "   ", "Invalid argument (name): Preset name must not be empty.: \"   \""},
        {"interval of 0:00",
         [&] { controller.setIntervalModeEnabled(true), controller.setIntervalDurationMinutes(0); }, "Zero",
         "Invalid argument (IntervalSettings.interval): Interval duration must be greater than zero.: "
         "0:00:00.000000"},
    };
    for (const Case &c : cases) {
        c.prepare();
        // Taken after prepare, because preparing the interval case changes the state and saves it.
        // Only the effects of the refused save are to be measured.
        const MetronomeScreenState before = controller.state();
        const auto savesBefore = settings.saveRequests().size();
        EXPECT_EQ(failureOf(controller.saveCurrentPreset(c.presetName)), c.failure) << c.name;
        EXPECT_TRUE(storedPresets().empty()) << c.name;
        EXPECT_EQ(controller.state(), before) << c.name;
        EXPECT_EQ(settings.saveRequests().size(), savesBefore) << c.name;
    }
}

TEST_F(MetronomePresetsTest, ApplyingTakesThePresetsSettingsAndMarksIt) {
    // One tap before applying puts the tap count at 1, a value the preset does not carry, so the
    // comparison below proves that applying leaves tap progress alone.
    controller.tapTempo();
    controller.applyPreset(preset("p1", interval(30s)));
    EXPECT_EQ(controller.state(), MetronomeScreenState({.bpm = 88,
                                                        .beatsPerBar = 3,
                                                        .beatUnit = 8,
                                                        .subdivision = Subdivision::two,
                                                        .clickSoundSet = ClickSoundSet::blip,
                                                        .masterVolumePercent = 70,
                                                        .tapTempoTapCount = 1,
                                                        .accentPattern = {A::high, A::low, A::low},
                                                        .intervalSettings = interval(30s),
                                                        .appliedPresetId = "p1"}));
    EXPECT_EQ(detector.tapCount(), 1) << "tap tempo goes on";
    // The engine was not started here, so the new sound and volume go into the state and no engine
    // call is made.
    EXPECT_TRUE(engineCalls("loadClickSoundSet").empty());
    EXPECT_TRUE(engineCalls("setMasterVolume").empty());
    EXPECT_EQ(settings.saveRequests().back(), controller.state());
}

TEST_F(MetronomePresetsTest, APresetWithoutIntervalSettingsKeepsTheCurrentOnes) {
    controller.setIntervalModeEnabled(true);
    // Setting the seconds keeps the minutes: 60 s is 1:00, and seconds 15 make it 1:15, which is
    // 75 s. A preset without interval settings must leave this value as it is, not switch the mode
    // off.
    controller.setIntervalDurationSeconds(15);
    controller.applyPreset(preset("p1"));
    EXPECT_EQ(controller.state().intervalSettings(), interval(75s));
    EXPECT_EQ(controller.state().appliedPresetId(), "p1");
}

TEST_F(MetronomePresetsTest, RenamingStoresTheTrimmedNameUnderTheSameId) {
    runTask(presets.savePreset(preset("p1")));
    controller.applyPreset(preset("p1"));
    // Counted after applying, which saves by itself. Renaming then adds no save, since the name
    // goes to the preset repository and not into the settings.
    const auto savesBefore = settings.saveRequests().size();
    runTask(controller.renamePreset(preset("p1"), " Ballad "));
    const auto stored = storedPresets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id(), "p1");
    EXPECT_EQ(stored[0].name(), "Ballad");
    EXPECT_EQ(stored[0].bpm(), 88);
    EXPECT_EQ(settings.saveRequests().size(), savesBefore);
    // A blank name is refused before the repository is touched, so the earlier name survives.
    EXPECT_EQ(failureOf(controller.renamePreset(preset("p1"), "   ")),
              "Invalid argument (name): Preset name must not be empty.: \"   \"");
    EXPECT_EQ(storedPresets()[0].name(), "Ballad");
}

TEST_F(MetronomePresetsTest, DeletingTheAppliedPresetClearsTheMark) {
    runTask(presets.savePreset(preset("p1")));
    runTask(presets.savePreset(preset("p2")));
    controller.applyPreset(preset("p1"));

    // The unapplied preset goes first: the mark must depend on the deleted id and not fall with
    // just any deletion.
    runTask(controller.deletePreset(std::string("p2")));
    EXPECT_EQ(controller.state().appliedPresetId(), "p1");
    // Taken between the two deletions, so that the difference of one below belongs to deleting the
    // applied preset.
    const auto savesAfterOther = settings.saveRequests().size();

    runTask(controller.deletePreset(std::string("p1")));
    EXPECT_EQ(controller.state().appliedPresetId(), std::nullopt);
    EXPECT_EQ(settings.saveRequests().size(), savesAfterOther + 1);
    EXPECT_EQ(settings.saveRequests().back().appliedPresetId(), std::nullopt);
    EXPECT_TRUE(storedPresets().empty());
}

TEST_F(MetronomePresetsTest, QmlSavesAPresetAndHearsWhenItIsDone) {
    // "no error" means here that the call was accepted, not that the preset is stored. The global
    // variable lives on in the script engine, so a later script can see whether the callback ran.
    EXPECT_EQ(scriptError(
                  "var saved = false; controller.saveCurrentPreset(' Groove ', function() { saved = true })"),
              "no error");
    barrier(*database);
    // The result arrives through the event loop. Ten rounds are the limit, so a save that never
    // completes fails the checks below instead of hanging the test.
    for (int i = 0; i < 10 && !controller.state().appliedPresetId(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(scriptError("if (!saved) throw new Error('not called')"), "no error");
    EXPECT_EQ(storedPresets().at(0).name(), "Groove");
    EXPECT_EQ(controller.qmlState().appliedPresetId().toStdString(), storedPresets().at(0).id());
}

class MetronomeIntervalSettingsTest : public MetronomeScreenControllerTest {};

// While interval mode is off there are no settings to edit, and the editors must not create them:
// no state change, no signal, no save.
TEST_F(MetronomeIntervalSettingsTest, EditorsChangeNothingWhileTrainingIsOff) {
    controller.setBpmStepEnabled(true);
    controller.setIntervalDurationMinutes(2);
    controller.incrementBpmStep();
    controller.setMaximumDurationEnabled(true);
    EXPECT_EQ(controller.state(), MetronomeScreenState::initial());
    EXPECT_TRUE(settings.saveRequests().empty());
    EXPECT_EQ(stateChanges.size(), 0);
    EXPECT_EQ(controller.effectiveIntervalSettings(), std::nullopt);
}

TEST_F(MetronomeIntervalSettingsTest, EditorsChangeThePresentSettingsAndSave) {
    struct Case {
        const char *name;
        std::function<void()> edit;
        IntervalSettings expected;
    };
    controller.setIntervalModeEnabled(true);
    EXPECT_EQ(controller.effectiveIntervalSettings(), interval(60s));
    // The cases form a chain, each starting from the result of the one before. From 1:00, seconds
    // 30 give 90 s; minutes 2 keep the 30 seconds and give 150 s; seconds 75 are clamped to 59 and
    // give 179 s. A maximum starts at 600 s, and its minutes and seconds are edited in the same
    // way: 300 s, then 320 s. Editing it while there is none changes nothing.
    const Case cases[] = {
        {"seconds 30", [&] { controller.setIntervalDurationSeconds(30); }, interval(90s)},
        {"minutes 2", [&] { controller.setIntervalDurationMinutes(2); }, interval(150s)},
        {"seconds 75", [&] { controller.setIntervalDurationSeconds(75); }, interval(179s)},
        {"step on", [&] { controller.setBpmStepEnabled(true); }, interval(179s, true)},
        {"step up", [&] { controller.incrementBpmStep(); }, interval(179s, true, 6)},
        {"step down", [&] { controller.decrementBpmStep(); }, interval(179s, true, 5)},
        {"max minutes without max", [&] { controller.setMaximumDurationMinutes(5); },
         interval(179s, true, 5)},
        {"max on", [&] { controller.setMaximumDurationEnabled(true); }, interval(179s, true, 5, 600s)},
        {"max minutes 5", [&] { controller.setMaximumDurationMinutes(5); }, interval(179s, true, 5, 300s)},
        {"max seconds 20", [&] { controller.setMaximumDurationSeconds(20); }, interval(179s, true, 5, 320s)},
        {"interval 0:00",
         [&] { controller.setIntervalDurationMinutes(0), controller.setIntervalDurationSeconds(0); },
         interval(0s, true, 5, 320s)},
        {"max off", [&] { controller.setMaximumDurationEnabled(false); }, interval(0s, true, 5)},
    };
    for (const Case &c : cases) {
        c.edit();
        EXPECT_EQ(controller.state().intervalSettings(), c.expected) << c.name;
        EXPECT_EQ(settings.saveRequests().back(), controller.state()) << c.name;
    }
}

TEST_F(MetronomeIntervalSettingsTest, SwitchingOffDiscardsTheSettings) {
    controller.setIntervalModeEnabled(true);
    controller.setIntervalDurationMinutes(3);
    // Enabling twice must not reset an edited interval; 3:00 stays 180 s. Switching off is what
    // drops it, so the next start is back at 60 s.
    controller.setIntervalModeEnabled(true);
    EXPECT_EQ(controller.effectiveIntervalSettings(), interval(180s)) << "on again keeps them";
    controller.setIntervalModeEnabled(false);
    EXPECT_EQ(controller.effectiveIntervalSettings(), std::nullopt);
    EXPECT_EQ(settings.saveRequests().back().intervalSettings(), std::nullopt);
    controller.setIntervalModeEnabled(true);
    EXPECT_EQ(controller.effectiveIntervalSettings(), interval(60s));
}

// The controller over the real preferences file: what one run saves, the next loads.
TEST_F(MetronomeScreenControllerTest, SettingsSurviveARestartThroughThePreferencesFile) {
    // Declared outside the inner block so the folder and its file outlive the first controller;
    // QTemporaryDir removes them when it is destroyed.
    QTemporaryDir folder;
    const QString path = folder.filePath("preferences.json");
    MetronomeScreenState saved = MetronomeScreenState::initial();
    {
        // The block ends the first run: controller, repository and store are destroyed in that
        // order before a second store opens the same path.
        PreferencesStore store(path);
        PreferencesMetronomeSettingsRepository repository(store);
        MetronomeScreenController first(engine, repository, presets, detector, resetScheduler);
        first.applyPreset(preset("p1"));
        first.setAccentAt(0, A::mute);
        first.setIntervalModeEnabled(true);
        // An interval of zero is allowed in the settings, so it has to survive the file too.
        first.setIntervalDurationMinutes(0);
        first.setIntervalDurationSeconds(0);
        first.setMaximumDurationEnabled(true);
        // Raises the tap count to 1 to show that it is not persisted; the comparison after loading
        // therefore expects 0.
        first.tapTempo();
        QCoreApplication::processEvents();
        saved = first.state();
    }
    PreferencesStore store(path);
    PreferencesMetronomeSettingsRepository repository(store);
    MetronomeScreenController second(engine, repository, presets, detector, resetScheduler);
    runTask(second.loadPersistedSettings());
    EXPECT_EQ(second.state(), saved.copyWith({.tapTempoTapCount = 0}));
    EXPECT_EQ(second.state().intervalSettings(), interval(0s, false, 5, 600s));
    EXPECT_EQ(second.state().accentPattern(), (std::vector<A>{A::mute, A::low, A::low}));
}

}  // namespace
}  // namespace zentrik::testing
