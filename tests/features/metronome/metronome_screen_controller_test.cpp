/*
 * Checks how the metronome controller turns input from C++ and QML into state, and how that state
 * travels on to the settings store and the engine. Gates on the fakes hold loads and saves, so the
 * tests decide in which order they finish or fail. Time moves when the fake clock is advanced,
 * which makes tap tempo and its reset exact. Failures of background work are read from the
 * captured log, as the tasks themselves end normally.
 */
#include "metronome_screen_controller_test.h"

#include "core/errors.h"

#include <chrono>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;
using A = AccentLevel;

// Building the controller neither loads nor saves; stored settings arrive through
// loadPersistedSettings.
TEST_F(MetronomeScreenControllerTest, StartsFromTheInitialState) {
    EXPECT_EQ(controller.state(), MetronomeScreenState::initial());
    EXPECT_TRUE(settings.saveRequests().empty());
}

TEST_F(MetronomeScreenControllerTest, SettersClampAndSaveTheWholeState) {
    struct Case {
        const char *name;
        std::function<void()> set;
        std::function<std::int64_t(const MetronomeScreenState &)> read;
        std::int64_t expected;
    };
    const auto bpm = [](const MetronomeScreenState &s) { return s.bpm(); };
    const auto beats = [](const MetronomeScreenState &s) { return s.beatsPerBar(); };
    const auto volume = [](const MetronomeScreenState &s) { return s.masterVolumePercent(); };
    // Out-of-range values are moved to the nearest limit, not refused: tempo 20 to 320, beats 1 to
    // 32, volume 0 to 100. So a tempo of 400 becomes 320. Each step yields a new value, hence
    // exactly one save and one signal per call.
    const Case cases[] = {
        {"bpm 5", [&] { controller.setBpm(5); }, bpm, 20},
        {"bpm 400", [&] { controller.setBpm(400); }, bpm, 320},
        {"bpm 133", [&] { controller.setBpm(133); }, bpm, 133},
        {"beats 0", [&] { controller.setBeatsPerBar(0); }, beats, 1},
        {"beats 40", [&] { controller.setBeatsPerBar(40); }, beats, 32},
        {"volume -3", [&] { controller.setMasterVolumePercent(-3); }, volume, 0},
        {"volume 130", [&] { controller.setMasterVolumePercent(130); }, volume, 100},
    };
    for (const Case &c : cases) {
        const auto savesBefore = settings.saveRequests().size();
        const auto changesBefore = stateChanges.size();
        c.set();
        EXPECT_EQ(c.read(controller.state()), c.expected) << c.name;
        // A size check that stops the test, because back() on an empty list is undefined.
        ASSERT_EQ(settings.saveRequests().size(), savesBefore + 1) << c.name;
        EXPECT_EQ(settings.saveRequests().back(), controller.state()) << c.name;
        EXPECT_EQ(stateChanges.size(), changesBefore + 1) << c.name;
    }
}

TEST_F(MetronomeScreenControllerTest, SubdivisionAndBeatUnitAreSet) {
    controller.setSubdivision(Subdivision::three);
    controller.setBeatUnit(8);
    // Comparing whole states also shows that neither setter touched another field.
    EXPECT_EQ(controller.state(), stateWith({.beatUnit = 8, .subdivision = Subdivision::three}));
    EXPECT_EQ(settings.saveRequests().size(), 2u);
}

TEST_F(MetronomeScreenControllerTest, BeatsPerBarResizeTheAccents) {
    struct Case {
        std::int64_t beats;
        std::vector<A> expected;
    };
    // A changed beat count makes the first beat high again and keeps the other accents that still
    // fit; added beats are normal. So mute, low, normal, normal becomes high, low at 2 beats. With
    // an unchanged count of 4 the pattern stays as it is, muted start included.
    for (const Case &c : {Case{6, {A::high, A::low, A::normal, A::normal, A::normal, A::normal}},
                          Case{2, {A::high, A::low}}, Case{4, {A::mute, A::low, A::normal, A::normal}}}) {
        // Applied anew for each case, since the case before has already resized the pattern and
        // replaced its muted start.
        controller.applyPreset(MetronomePreset({.id = "p",
                                                .name = "Muted start",
                                                .bpm = 120,
                                                .beatsPerBar = 4,
                                                .beatUnit = 4,
                                                .subdivision = Subdivision::one,
                                                .accentPattern = {A::mute, A::low, A::normal, A::normal},
                                                .clickSoundSet = ClickSoundSet::tock,
                                                .masterVolumePercent = 80}));
        controller.setBeatsPerBar(c.beats);
        EXPECT_EQ(controller.state().beatsPerBar(), c.beats);
        EXPECT_EQ(controller.state().accentPattern(), c.expected) << c.beats;
        EXPECT_EQ(settings.saveRequests().back().accentPattern(), c.expected) << c.beats;
    }
}

TEST_F(MetronomeScreenControllerTest, RefusedInputFromQmlIsAScriptErrorAndChangesNothing) {
    struct Case {
        QString call;
        std::string message;
    };
    // Beat units and indexes are refused, not clamped. With four beats the valid indexes are 0 to
    // 3, so 4 is the first one too high. Enum values come from QML as names, and an unknown name
    // is refused as well.
    const Case cases[] = {
        {"controller.setBeatUnit(3)",
         "Invalid argument (beatUnit): Beat unit must be one of [1, 2, 4, 8, 16, 32].: 3"},
        {"controller.setAccentAt(4, 'low')",
         "Invalid argument (beatIndex): Index out of range: index should be less than 4: 4"},
        {"controller.setAccentAt(0, 'loud')",
         "Invalid argument (name): No enum value with that name: \"loud\""},
        {"controller.setSubdivision('nine')",
         "Invalid argument (name): No enum value with that name: \"nine\""},
        {"controller.setClickSoundSet('cowbell')",
         "Invalid argument (name): No enum value with that name: \"cowbell\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(scriptError(c.call), c.message) << c.call.toStdString();
    }
    // Checked once after all the calls: a single refusal that changed, saved or signalled
    // something would still be visible here.
    EXPECT_EQ(controller.state(), MetronomeScreenState::initial());
    EXPECT_TRUE(settings.saveRequests().empty());
    EXPECT_EQ(stateChanges.size(), 0);
}

TEST_F(MetronomeScreenControllerTest, QmlReadsTheStateAndCallsTheOperations) {
    EXPECT_EQ(
        scriptError(
            "controller.setAccentAt(1, 'mute'); controller.setBpm(96); controller.setSubdivision('two')"),
        "no error");
    EXPECT_EQ(scriptError("if (controller.state.bpm !== 96) throw new Error('bpm ' + controller.state.bpm)"),
              "no error");
    // QML sees accents as a list of names, so join() gives one comma-separated string. Beat index
    // 1 is the second entry.
    EXPECT_EQ(scriptError("if (controller.state.accentPattern.join() !== 'high,mute,normal,normal') "
                          "throw new Error(controller.state.accentPattern.join())"),
              "no error");
    EXPECT_EQ(scriptError("if (controller.state.subdivision !== 'two' || controller.state.intervalEnabled) "
                          "throw new Error('subdivision')"),
              "no error");
}

// The same refusal as from QML, but called from C++ there is no script to receive the error. It is
// logged, nothing is thrown to the caller, and the state stays unchanged.
TEST_F(MetronomeScreenControllerTest, ARefusalWithoutACallingScriptGoesToTheZoneLog) {
    controller.setBeatUnit(3);
    EXPECT_EQ(controller.state(), MetronomeScreenState::initial());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].loggerName, "Zone");
    EXPECT_EQ(log.records()[0].message, "Unhandled async error.");
}

TEST_F(MetronomeScreenControllerTest, AccentsAreSetOneBeatAtATime) {
    controller.setAccentAt(2, A::low);
    EXPECT_EQ(controller.state().accentPattern(), (std::vector<A>{A::high, A::normal, A::low, A::normal}));
    EXPECT_EQ(settings.saveRequests().size(), 1u);
}

// Four taps 400 ms apart give 60000 / 400 = 150 bpm. The first three taps return an invalid value
// and leave tempo and store alone; they just raise the count.
TEST_F(MetronomeScreenControllerTest, TheFourthTapSetsTheTempoAndFourQuietSecondsResetTheCount) {
    for (int tap = 1; tap <= 3; ++tap) {
        EXPECT_FALSE(controller.tapTempo().isValid());
        EXPECT_EQ(controller.state().tapTempoTapCount(), tap);
        clock.advance(400ms);
    }
    EXPECT_EQ(controller.state().bpm(), 120);
    EXPECT_TRUE(settings.saveRequests().empty());

    EXPECT_EQ(controller.tapTempo().toLongLong(), 150);
    EXPECT_EQ(controller.state().bpm(), 150);
    EXPECT_EQ(controller.state().tapTempoTapCount(), 4);
    ASSERT_EQ(settings.saveRequests().size(), 1u);
    EXPECT_EQ(settings.saveRequests()[0].bpm(), 150);

    // The clock stood still since the fourth tap, so these two steps test the exact limit: 3999 ms
    // keep the count, 4000 ms clear it.
    clock.advance(3999ms);
    EXPECT_EQ(controller.state().tapTempoTapCount(), 4);
    clock.advance(1ms);
    EXPECT_EQ(controller.state().tapTempoTapCount(), 0);
    // The reset ends tap progress but not its result: the tempo stays, nothing more is saved and
    // no timer is left running.
    EXPECT_EQ(controller.state().bpm(), 150);
    EXPECT_EQ(detector.tapCount(), 0);
    EXPECT_EQ(settings.saveRequests().size(), 1u);
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

// Taps at 0 s and 3 s, checked at 6 s. A timer still running from the first tap would have cleared
// the count at 4 s; one active timer means the second tap replaced it.
TEST_F(MetronomeScreenControllerTest, EachTapPostponesTheReset) {
    controller.tapTempo();
    clock.advance(3s);
    controller.tapTempo();
    clock.advance(3s);
    EXPECT_EQ(controller.state().tapTempoTapCount(), 2);
    EXPECT_EQ(clock.activeTimerCount(), 1u);
}

TEST_F(MetronomeScreenControllerTest, TheTempoControlClearsTapProgressAtOnce) {
    controller.tapTempo();
    clock.advance(400ms);
    controller.tapTempo();
    // Setting a tempo by hand must clear the count in the state, the taps in the detector and the
    // pending timer together. Otherwise the next tap would continue the old series and count as
    // the third.
    controller.setBpm(90);
    EXPECT_EQ(controller.state().tapTempoTapCount(), 0);
    EXPECT_EQ(detector.tapCount(), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0u);
    EXPECT_EQ(controller.state().bpm(), 90);

    controller.tapTempo();
    EXPECT_EQ(controller.state().tapTempoTapCount(), 1);
}

// Taps 100 ms apart mean 600 bpm, which is limited to 320 just as a tempo given to setBpm is.
TEST_F(MetronomeScreenControllerTest, ATapTempoBeyondTheRangeIsClamped) {
    for (int tap = 0; tap < 4; ++tap) {
        controller.tapTempo();
        clock.advance(100ms);
    }
    EXPECT_EQ(controller.state().bpm(), 320);
}

// The state holds percent and the engine takes a fraction, so 40 is sent as 0.4. Before the engine
// runs the volume is kept in the state alone.
TEST_F(MetronomeScreenControllerTest, MasterVolumeReachesARunningEngineOnly) {
    controller.setMasterVolumePercent(50);
    EXPECT_TRUE(engineCalls("setMasterVolume").empty());
    startEngine();
    controller.setMasterVolumePercent(40);
    EXPECT_EQ(engineCalls("setMasterVolume"), std::vector<std::string>{"0.4"});
    EXPECT_EQ(controller.state().masterVolumePercent(), 40);
}

// With the engine down there is nothing to load, so the choice goes straight into the state and
// the store.
TEST_F(MetronomeScreenControllerTest, AClickSoundSetIsStoredDirectlyWhileTheEngineIsDown) {
    runTask(controller.setClickSoundSet(ClickSoundSet::hype));
    EXPECT_EQ(controller.state().clickSoundSet(), ClickSoundSet::hype);
    EXPECT_TRUE(engineCalls("loadClickSoundSet").empty());
    ASSERT_EQ(settings.saveRequests().size(), 1u);
    EXPECT_EQ(settings.saveRequests()[0].clickSoundSet(), ClickSoundSet::hype);
}

TEST_F(MetronomeScreenControllerTest, TheLaterClickSoundSetWinsWhateverOrderTheLoadsFinish) {
    startEngine();
    engine.gate("loadClickSoundSet").hold();
    // Both loads start at the call, before runTask, so two are held at once. That overlap is what
    // the test needs.
    auto first = controller.setClickSoundSet(ClickSoundSet::blip);
    auto second = controller.setClickSoundSet(ClickSoundSet::hype);
    ASSERT_EQ(engine.gate("loadClickSoundSet").heldCount(), 2u);

    // The later request finishes first and the earlier one last. The late blip result must be
    // dropped, or it would replace hype in the engine, the state and the store.
    engine.gate("loadClickSoundSet").releaseNewest();
    engine.gate("loadClickSoundSet").release();
    runTask(std::move(first));
    runTask(std::move(second));

    EXPECT_EQ(engineCalls("selectClickSoundSet"), std::vector<std::string>{"hype"});
    EXPECT_EQ(controller.state().clickSoundSet(), ClickSoundSet::hype);
    ASSERT_EQ(settings.saveRequests().size(), 1u);
    EXPECT_EQ(settings.saveRequests()[0].clickSoundSet(), ClickSoundSet::hype);
}

TEST_F(MetronomeScreenControllerTest, AFailedClickSoundSetIsLoggedOnlyWhenItIsTheLatest) {
    startEngine();
    engine.gate("loadClickSoundSet").hold();
    auto overtaken = controller.setClickSoundSet(ClickSoundSet::blip);
    auto latest = controller.setClickSoundSet(ClickSoundSet::drumKit);
    // Fails the oldest held load, the one for blip. A newer choice has already overtaken it, so
    // its failure concerns nobody and is not logged.
    engine.gate("loadClickSoundSet").fail(std::make_exception_ptr(StateError("blip broken")));
    runTask(std::move(overtaken));
    EXPECT_TRUE(log.records().empty());

    engine.gate("loadClickSoundSet").fail(std::make_exception_ptr(StateError("drum kit broken")));
    runTask(std::move(latest));

    ASSERT_EQ(log.records().size(), 1u);
    const auto record = log.records()[0];
    EXPECT_EQ(record.loggerName, "MetronomeScreenController");
    EXPECT_EQ(record.level, zt::log::levels::Severe);
    EXPECT_EQ(record.message, "Failed to load click sound set ClickSoundSet.drumKit.");
    EXPECT_EQ(record.error, "Bad state: drum kit broken");
    // The state changes after a successful load, so a failed one leaves the previous sound in
    // place, with nothing selected and nothing saved.
    EXPECT_EQ(controller.state().clickSoundSet(), ClickSoundSet::tock);
    EXPECT_TRUE(engineCalls("selectClickSoundSet").empty());
    EXPECT_TRUE(settings.saveRequests().empty());
}

TEST_F(MetronomeScreenControllerTest, SavesRunInOrderOfTheChangesAndGoOnAfterAFailure) {
    // With the first save held, the two later changes have to queue. Saves running side by side
    // could finish in the wrong order and leave older settings in the store.
    settings.gate("save").hold();
    controller.setBpm(100);
    controller.setBeatsPerBar(3);
    controller.setBpm(110);
    ASSERT_EQ(settings.saveRequests().size(), 1u) << "the next save waits for the running one";

    // A failed save must not break the chain: the second starts as soon as the first has failed,
    // and the failure is logged as a warning.
    settings.gate("save").fail(std::make_exception_ptr(std::runtime_error("disk full")));
    ASSERT_EQ(settings.saveRequests().size(), 2u);
    settings.gate("save").release();
    ASSERT_EQ(settings.saveRequests().size(), 3u);
    settings.gate("save").release();

    // Each request carries the state as it was at its change, not at the time the save ran: first
    // 100 bpm with four beats, then three beats, then 110 bpm.
    EXPECT_EQ(settings.saveRequests()[0], stateWith({.bpm = 100}));
    EXPECT_EQ(
        settings.saveRequests()[1],
        stateWith(
            {.bpm = 100, .beatsPerBar = 3, .accentPattern = std::vector<A>{A::high, A::normal, A::normal}}));
    EXPECT_EQ(settings.saveRequests()[2], controller.state());
    EXPECT_EQ(settings.stored(), controller.state());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].level, zt::log::levels::Warning);
    EXPECT_EQ(log.records()[0].message, "Failed to persist metronome settings.");
    EXPECT_EQ(log.records()[0].error, "disk full");

    controller.setBpm(120);
    ASSERT_EQ(settings.saveRequests().size(), 4u) << "a chain that ran empty starts again";
    // The gate still holds saves, so this one is let through before the fixture is destroyed.
    settings.gate("save").release();
}

// Loading publishes the whole state with one signal, then brings a running engine in line: 25
// percent becomes 0.25, and the sound is loaded and selected. Nothing is saved, since the values
// have just come from the store.
TEST_F(MetronomeScreenControllerTest, LoadingPublishesTheStoredStateAndAppliesItToTheEngine) {
    startEngine();
    settings.setStored(stateWith({.clickSoundSet = ClickSoundSet::metalKit, .masterVolumePercent = 25}));
    runTask(controller.loadPersistedSettings());
    EXPECT_EQ(controller.state(), settings.stored());
    EXPECT_EQ(stateChanges.size(), 1);
    EXPECT_EQ(engineCalls("setMasterVolume"), std::vector<std::string>{"0.25"});
    EXPECT_EQ(engineCalls("loadClickSoundSet"), std::vector<std::string>{"metalKit"});
    EXPECT_EQ(engineCalls("selectClickSoundSet"), std::vector<std::string>{"metalKit"});
    EXPECT_TRUE(settings.saveRequests().empty());
}

// Loading does not apply the limits of the setters, so zero tempo and zero beats reach the state
// unchanged. The QML view must cope with them, including an empty accent list.
TEST_F(MetronomeScreenControllerTest, StoredZeroTempoAndMeterLoadWithoutHarm) {
    settings.setStored(stateWith({.bpm = 0, .beatsPerBar = 0, .accentPattern = std::vector<A>{}}));
    runTask(controller.loadPersistedSettings());
    EXPECT_EQ(controller.state().bpm(), 0);
    EXPECT_EQ(controller.state().beatsPerBar(), 0);
    EXPECT_EQ(controller.qmlState().accentPattern(), QStringList{});
    EXPECT_TRUE(log.records().empty());
}

TEST_F(MetronomeScreenControllerTest, AFailedLoadKeepsTheDefaultsAndSavesNothing) {
    settings.gate("load").failWith(FormatError("broken accents"));
    runTask(controller.loadPersistedSettings());
    EXPECT_EQ(controller.state(), MetronomeScreenState::initial());
    // Saving the defaults here would overwrite the stored settings that could not be read.
    EXPECT_TRUE(settings.saveRequests().empty());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].level, zt::log::levels::Warning);
    EXPECT_EQ(log.records()[0].message, "Failed to load persisted metronome settings. Using defaults.");
    EXPECT_EQ(log.records()[0].error, "Format error: broken accents");
}

// Unlike a choice made through setClickSoundSet, a stored sound is in the state before the engine
// has loaded it. When that load fails, the state keeps it, along with the other loaded values, and
// the failure is logged as severe.
TEST_F(MetronomeScreenControllerTest, AFailedClickSoundSetAtLoadKeepsTheLoadedState) {
    startEngine();
    engine.gate("loadClickSoundSet").hold();
    settings.setStored(stateWith({.bpm = 77, .clickSoundSet = ClickSoundSet::hype}));
    auto load = controller.loadPersistedSettings();
    engine.gate("loadClickSoundSet").fail(std::make_exception_ptr(StateError("missing samples")));
    runTask(std::move(load));
    EXPECT_EQ(controller.state(), settings.stored());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].level, zt::log::levels::Severe);
    EXPECT_EQ(log.records()[0].message, "Failed to load persisted click sound set ClickSoundSet.hype.");
}

}  // namespace
}  // namespace zentrik::testing
