// The audio engine over the real mixer client and mixer, on a hand-pumped
// null output that records what it renders, with fake time.

#include "core/playback/mixer_audio_engine.h"

#include "core/errors.h"
#include "core/playback/asset_bundle.h"
#include "core/playback/click_sound_set_assets.h"
#include "core/playback/system_mixer_client.h"
#include "core/playback/wave_file_encoder.h"
#include "mixer/decoder.h"
#include "support/fake_audio_services.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/null_output_backend.h"
#include "support/recording_mixer_client.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using testing::FakeClock;
using testing::LogCapture;
using testing::NullOutputBackend;
using testing::RecordingAudioSession;
using testing::RecordingMixerClient;
using testing::RecordingTextToSpeech;
using testing::runTask;

// Signed and 64 bits wide, to match the frame positions it is used with.
constexpr std::int64_t kRate = 44100;

// A click sample as the mixer plays it: left channel at the mixer's rate.
std::vector<float> clickSample(ClickSoundSet set, ClickSoundVariant variant) {
    // Goes through the same decoding and rate conversion functions that the mixer library offers,
    // so the rendered output can be compared sample by sample.
    const auto path = ClickSoundSetAssets::forSoundSet(set).pathFor(variant);
    const auto buffer = zt::mixer::toSampleBuffer(zt::mixer::decodeBytes(loadAssetBytes(path)), kRate);
    std::vector<float> left;
    // The samples are interleaved in stereo, so every second value from index 0 belongs to the
    // left channel.
    for (std::size_t i = 0; i < buffer.samples.size(); i += 2) left.push_back(buffer.samples[i]);
    return left;
}

// Calls pass from the engine through the recording client to the real system client and mixer.
// Tests can therefore check either the list of calls or the rendered samples. Nothing is rendered
// until pump is called.
class MixerAudioEngineTest : public ::testing::Test {
protected:
    MixerAudioEngineTest() { outputs.recording = &recording; }

    // Plays the null output for `blocks` blocks.
    void pump(std::int64_t blocks) { outputs.current->pump(blocks); }
    // Frame 100 is found at index 200, because the recording is interleaved in stereo.
    float left(std::int64_t frame) const { return recording.samples()[static_cast<std::size_t>(2 * frame)]; }
    // Looks at both channels and halves the index to get a frame. The result is -1 when everything
    // recorded is silent.
    std::int64_t firstSound() const {
        const auto samples = recording.samples();
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (samples[i] != 0.0f) return static_cast<std::int64_t>(i / 2);
        return -1;
    }
    // A WAV file of `seconds` of a constant level, in the test's folder.
    std::string linkedFile(const char *name, double seconds) {
        // Writes one channel at 44100 Hz, so 0.1 seconds become 4410 samples. The level is
        // constant and not zero, which makes the file audible from its first frame.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WaveFileEncoder().encode(
            1, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.25f)));
        return path.toStdString();
    }

    FakeClock clock;
    zt::mixer::Recording recording{64 * 512};
    zt::mixer::Mixer mixer{clock};
    NullOutputBackend outputs;
    SystemMixerClient system{mixer, outputs};
    std::shared_ptr<RecordingMixerClient> client = std::make_shared<RecordingMixerClient>(system);
    std::shared_ptr<RecordingAudioSession> session = std::make_shared<RecordingAudioSession>();
    // The engine takes ownership of this object in the next line. The plain pointer stays here so
    // that tests can inspect it, and is valid only as long as the engine lives.
    RecordingTextToSpeech *speech = new RecordingTextToSpeech();
    MixerAudioEngine engine{client, session, std::unique_ptr<TextToSpeechClient>(speech)};
    QTemporaryDir folder;
};

TEST_F(MixerAudioEngineTest, InitializeStartsTheMixerWithTheVolumeTheLimiterAndEverySound) {
    engine.setMasterVolume(0.25);  // keeps the mix under the limiter's knee
    // The volume is set before the mixer runs and must neither start it nor get lost; the samples
    // compared further down show that it was kept.
    EXPECT_FALSE(mixer.isRunning()) << "before initialize only stored";
    runTask(engine.initialize());

    EXPECT_TRUE(engine.isInitialized());
    EXPECT_TRUE(mixer.isRunning());
    EXPECT_TRUE(mixer.isLimiterActive());
    // The order is part of the check: the session is configured before it is activated.
    EXPECT_EQ(session->calls, (std::vector<std::string>{"configureForPlayback", "activate"}));
    for (const auto set : enumValues<ClickSoundSet>()) {
        // Selecting a set that is not loaded throws, so getting through the loop proves that every
        // set was loaded.
        engine.selectClickSoundSet(set);  // StateError unless loaded
        EXPECT_EQ(engine.currentSoundSet(), set);
    }
    for (const auto tone : {AudioCueType::intervalSignal, AudioCueType::maxSignal, AudioCueType::lowPulse,
                            AudioCueType::midPulse, AudioCueType::highPulse}) {
        runTask(engine.playCue(AudioCue({tone, {}, {}, {}, {}, 100})));
        EXPECT_TRUE(mixer.isVoiceActive(client->voices.back())) << enumText(tone);
    }

    // The master volume reaches the mix.
    runTask(engine.dispose());
    // Starting again after dispose also shows that the stored master volume of 0.25 is applied to
    // a new run.
    runTask(engine.initialize());
    engine.selectClickSoundSet(ClickSoundSet::tock);
    // Two blocks, 1024 frames, pass before the click at frame 1536, so the volume has settled by
    // then.
    pump(2);
    engine.scheduledClicks()->playClick(AccentLevel::high, 3 * 512);
    pump(12);
    const auto sample = clickSample(ClickSoundSet::tock, ClickSoundVariant::accentHigh);
    // A sample may begin with silence. Subtracting the number of its leading zeros from the first
    // audible frame gives the frame where the sample itself began.
    const auto lead = std::ranges::find_if(sample, [](float s) { return s != 0.0f; }) - sample.begin();
    const std::int64_t start = firstSound() - lead;
    // Steps of 37 spread the checks over about 45 ms of sound without comparing each frame. The
    // channel gain is still 1, so the master volume is the only factor.
    for (std::int64_t k = 0; k < 2000; k += 37)
        ASSERT_NEAR(left(start + k), sample[static_cast<std::size_t>(k)] * 0.25f, 1e-6f) << k;

    // A second initialize loads nothing again.
    client->calls.clear();
    // The recorded calls were cleared just before, so any load found afterwards would come from
    // this second initialize.
    runTask(engine.initialize());
    EXPECT_TRUE(client->callsStartingWith("load").empty());
    EXPECT_TRUE(mixer.isLimiterActive());
}

// A failed load makes initialize throw, yet the engine counts as initialized and the sets that did
// load can be used. Callers must not take the exception to mean that nothing is running.
TEST_F(MixerAudioEngineTest, AFailedStartKeepsWhatItLoadedAndAnotherStartAddsNothing) {
    client->failAssetsContaining = "drum_kit";
    EXPECT_THROW(runTask(engine.initialize()), zt::mixer::Error);
    EXPECT_TRUE(engine.isInitialized());
    engine.selectClickSoundSet(ClickSoundSet::blip);
    try {
        engine.selectClickSoundSet(ClickSoundSet::drumKit);
        FAIL() << "drumKit was not loaded";
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), "Click sound set ClickSoundSet.drumKit is not loaded.");
    }
    client->failAssetsContaining.clear();
    // Now nothing would fail, but an initialize on a running engine does not try the missing set
    // again. The failed selection also leaves the current set as it was.
    runTask(engine.initialize());
    EXPECT_THROW(engine.selectClickSoundSet(ClickSoundSet::drumKit), StateError);
    EXPECT_EQ(engine.currentSoundSet(), ClickSoundSet::blip);
}

// The session is set up before the mixer is touched, so a refusal leaves no call on the client and
// nothing to undo.
TEST_F(MixerAudioEngineTest, NothingStartsWhenTheSessionRefuses) {
    session->failConfigure = true;
    EXPECT_THROW(runTask(engine.initialize()), std::runtime_error);
    EXPECT_FALSE(engine.isInitialized());
    EXPECT_TRUE(client->calls.empty());
}

// There are two kinds of calls here. Most are ignored silently while the engine is not running,
// but speaking and preparing a track throw, because their callers need to know that nothing will
// come of them.
TEST_F(MixerAudioEngineTest, BeforeInitializeNothingPlaysAndNothingFails) {
    const auto clicks = engine.scheduledClicks();
    clicks->playClick(AccentLevel::high, 0);
    clicks->playSubdivisionClick(0);
    engine.selectClickSoundSet(ClickSoundSet::hype);
    runTask(engine.loadClickSoundSet(ClickSoundSet::hype));
    runTask(engine.playCue(AudioCue({AudioCueType::lowPulse, {}, {}, {}, {}, 100})));
    runTask(engine.playLinkedAudio("/nowhere.wav", 0ms, 1.0));
    runTask(engine.preloadLinkedAudio("/nowhere.wav"));
    runTask(engine.stop());
    EXPECT_TRUE(runTask(engine.getAvailableVoices()).empty());
    // The selection of another set was ignored, not stored for later, unlike volumes, which are
    // kept until the engine starts.
    EXPECT_EQ(engine.currentSoundSet(), ClickSoundSet::tock);
    EXPECT_TRUE(client->calls.empty());
    EXPECT_TRUE(speech->calls.empty()) << "stop before initialize leaves speech alone";
    for (auto operation :
         {+[](MixerAudioEngine &e) { runTask(e.speakCue("One", std::nullopt)); },
          +[](MixerAudioEngine &e) { runTask(e.prepareLinkedAudioPlayback("/a.wav", 0ms, 1.0)); }}) {
        try {
            operation(engine);
            FAIL() << "must fail";
        } catch (const StateError &error) {
            EXPECT_EQ(error.message(), "Audio engine is not initialized.");
        }
    }
}

// Values outside 0 to 1 are moved to the nearest limit: 1.7 becomes 1 and -0.2 becomes 0. The
// setters never refuse a value.
TEST_F(MixerAudioEngineTest, VolumesAreClampedAndAppliedWhileRunning) {
    engine.setMasterVolume(1.7);
    EXPECT_EQ(engine.masterVolume(), 1.0);
    engine.setMasterVolume(-0.2);
    EXPECT_EQ(engine.masterVolume(), 0.0);
    engine.setClickChannelVolume(ClickSoundVariant::subdivision, 3.0);
    engine.setClickChannelVolume(ClickSoundVariant::accentLow, -1.0);
    // Of the four gains only the low accent changes: -1 was raised to 0, while 3 for the
    // subdivision was lowered to 1, its value from the start.
    EXPECT_EQ(engine.clickVolumes(), ClickChannelVolumeProfile({1.0, 0.0, 1.0, 1.0}));
    runTask(engine.initialize());
    client->calls.clear();
    engine.setMasterVolume(0.5);
    // On a running engine the change goes to the mixer at once, as a single call.
    EXPECT_EQ(client->calls, std::vector<std::string>{"setGlobalVolume 0.5"});
}

TEST_F(MixerAudioEngineTest, AClickSoundsOnItsFrameScaledByItsVolumes) {
    runTask(engine.initialize());
    engine.setMasterVolume(0.25);  // keeps the mix under the limiter's knee
    engine.setClickChannelVolume(ClickSoundVariant::accentHigh, 0.5);
    pump(2);  // the master volume has settled

    // Placed on frame 1412 while frame 1024 plays, as the timing thread does.
    engine.scheduledClicks()->playClick(AccentLevel::high, 1412);
    // With the two blocks before, 14 blocks or 7168 frames are recorded, well beyond the last
    // frame compared, 1412 + 1998 = 3410.
    pump(12);

    const auto sample = clickSample(ClickSoundSet::tock, ClickSoundVariant::accentHigh);
    const auto lead = std::ranges::find_if(sample, [](float s) { return s != 0.0f; }) - sample.begin();
    // The sample's own leading silence delays the first audible frame, so it is added to the
    // expected position.
    EXPECT_EQ(firstSound(), 1412 + lead) << "on its frame";
    EXPECT_EQ(engine.outputFrames(), 14 * 512);
    for (std::int64_t k = 0; k < 2000; k += 37)
        ASSERT_NEAR(left(1412 + k), sample[static_cast<std::size_t>(k)] * 0.5f * 0.25f, 1e-6f) << k;
}

// The object from scheduledClicks keeps the gains it was made with. A volume change therefore
// needs a new object to be heard, and one that is already in use does not change halfway.
TEST_F(MixerAudioEngineTest, ScheduledClicksFollowTheAccentTheSetAndTheGainsWhenMade) {
    runTask(engine.initialize());
    engine.selectClickSoundSet(ClickSoundSet::metalKit);
    engine.setClickChannelVolume(ClickSoundVariant::accentLow, 0.5);
    client->calls.clear();
    const auto clicks = engine.scheduledClicks();
    engine.setClickChannelVolume(ClickSoundVariant::accentLow, 0.25);  // the next clicks made take it
    clicks->playClick(AccentLevel::high, 100);
    // Plays at 0.5, the gain at the time the object was made, although the channel has been set to
    // 0.25 since.
    clicks->playClick(AccentLevel::low, 200);
    clicks->playClick(AccentLevel::normal, 300);
    clicks->playClick(AccentLevel::mute, 400);  // nothing
    clicks->playSubdivisionClick(500);
    engine.setClickChannelVolume(ClickSoundVariant::normal, 0.0);
    engine.setClickChannelVolume(ClickSoundVariant::subdivision, 0.0);
    // Made after both gains went to 0. Such clicks do not reach the client at all, which is why
    // frames 600 and 700 are missing from the expected calls.
    const auto silent = engine.scheduledClicks();
    silent->playClick(AccentLevel::normal, 600);  // gain 0: nothing, no error
    silent->playSubdivisionClick(700);
    clicks->cancelPending();
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"startAt 1 at 100", "startAt 0.5 at 200", "startAt 1 at 300",
                                        "startAt 1 at 500", "cancelScheduledStarts"}));

    // The mapping has no entry for a muted accent. playClick must filter it out first, as it does
    // for frame 400 above, because asking for its sample throws.
    EXPECT_EQ(clickSoundVariantFor(AccentLevel::high), ClickSoundVariant::accentHigh);
    EXPECT_EQ(clickSoundVariantFor(AccentLevel::normal), ClickSoundVariant::normal);
    EXPECT_EQ(clickSoundVariantFor(AccentLevel::low), ClickSoundVariant::accentLow);
    try {
        clickSoundVariantFor(AccentLevel::mute);
        FAIL() << "a muted accent has no sample";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "Bad state: Muted accents should not be played.");
    }
}

TEST_F(MixerAudioEngineTest, AClickThatCannotStartIsAWarning) {
    runTask(engine.initialize());
    LogCapture logs;
    const auto clicks = engine.scheduledClicks();
    // More than the mixer's scheduling queue holds before a block takes them.
    for (int n = 0; n <= 256; ++n) clicks->playClick(AccentLevel::high, 100'000);
    // The queue is still full, so this one fails too. Failures are logged and not thrown, since a
    // lost click must not end playback.
    clicks->playSubdivisionClick(100'000);
    EXPECT_EQ(
        logs.lines(),
        (std::vector<std::string>{
            "WARNING [MixerAudioEngine] Failed to play click.\n  Error: The audio scheduling queue is full.",
            "WARNING [MixerAudioEngine] Failed to play subdivision click.\n  Error: The audio scheduling "
            "queue is full."}));
}

TEST_F(MixerAudioEngineTest, StopSilencesTheClicksAndCuesPlacedAhead) {
    runTask(engine.initialize());
    const auto clicks = engine.scheduledClicks();
    // The click is due at frame 2048 and the cue at 2560, while stop comes after 1024 frames, so
    // both are still waiting.
    clicks->playClick(AccentLevel::high, 4 * 512);
    runTask(engine.playCue(AudioCue({AudioCueType::highPulse, {}, {}, {}, {}, 100}), 5 * 512));
    pump(2);
    runTask(engine.stop());
    // Ten blocks in all reach frame 5120, past both start frames. If either had survived the stop,
    // it would be heard here.
    pump(8);
    EXPECT_EQ(firstSound(), -1);
}

TEST_F(MixerAudioEngineTest, CuesPlayTonesSpeakTextOrPlayFiles) {
    runTask(engine.initialize());
    speech->voices = {TextToSpeechVoice({"Ava", "en-US", "ava"})};
    client->calls.clear();
    // The percentage becomes a gain and is limited to 1: 250 plays at 1, and 40 at 0.4.
    runTask(engine.playCue(AudioCue({AudioCueType::highPulse, {}, {}, {}, {}, 250})));
    runTask(engine.playCue(AudioCue({AudioCueType::midPulse, {}, {}, {}, {}, 40})));
    const auto file = linkedFile("cue.wav", 0.2);
    runTask(engine.playCue(AudioCue({AudioCueType::customFile, {}, {}, file, "Cue", 50})));
    runTask(engine.playCue(AudioCue({AudioCueType::voice, "Chorus", std::string("ava"), {}, {}, 10})));
    EXPECT_EQ(speech->calls.back(), "speak Chorus");
    // Placed on a frame, a tone or a file starts there.
    runTask(engine.playCue(AudioCue({AudioCueType::lowPulse, {}, {}, {}, {}, 100}), 9000));
    runTask(engine.playCue(AudioCue({AudioCueType::customFile, {}, {}, file, "Cue", 100}), 9500));
    // The file is opened once for both of its cues, and the voice cue leaves no trace, because it
    // goes to the speech client and not to the mixer.
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"play 1", "play 0.4", "openFile " + file, "playStream 0.5", "resume",
                                        "play 1 at 9000", "playStream 1", "resume at 9500"}));

    // Each cue lacks what its type needs. The message quotes the rejected value, with a tab
    // written as \t and a missing text as null, so blank and absent can be told apart.
    const struct {
        AudioCue cue;
        const char *text;
    } refused[] = {
        {AudioCue({AudioCueType::voice, " \t ", {}, {}, {}, 100}),
         "Invalid argument (cue.voiceText): voice cues require non-empty text: \" \\t \""},
        {AudioCue({AudioCueType::voice, {}, {}, {}, {}, 100}),
         "Invalid argument (cue.voiceText): voice cues require non-empty text: null"},
        {AudioCue({AudioCueType::customFile, {}, {}, std::string(), {}, 100}),
         "Invalid argument (cue.customFilePath): custom file cues require a file path: \"\""},
    };
    for (const auto &c : refused) {
        try {
            runTask(engine.playCue(c.cue));
            ADD_FAILURE() << c.text;
        } catch (const InvalidArgumentError &error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}

TEST_F(MixerAudioEngineTest, LinkedFilesStartAtTheirOffset) {
    runTask(engine.initialize());
    const auto file = linkedFile("song.wav", 3.0);
    client->calls.clear();
    // A negative offset counts as the beginning, so the call carries no position.
    runTask(engine.playLinkedAudio(file, -5ms, 0.5));
    // The offset reaches the client in microseconds, 2000 ms as 2000000, and the volume of 1.5 is
    // limited to 1.
    runTask(engine.playLinkedAudio(file, 2000ms, 1.5));
    EXPECT_EQ(client->calls, (std::vector<std::string>{"openFile " + file, "playStream 0.5", "resume",
                                                       "playStream 1 from 2000000", "resume"}))
        << "the file is opened once";
}

TEST_F(MixerAudioEngineTest, RequestsForOnePathShareOneOpen) {
    runTask(engine.initialize());
    const auto file = linkedFile("shared.wav", 0.5);
    // Both requests are made before either is waited for, so the second finds the first open still
    // under way and joins it.
    auto first = engine.preloadLinkedAudio(file);
    auto second = engine.preloadLinkedAudio(file);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(client->callsStartingWith("openFile").size(), 1u);

    auto failing = engine.preloadLinkedAudio("/nonexistent/a.wav");
    auto alsoFailing = engine.preloadLinkedAudio("/nonexistent/a.wav");
    EXPECT_THROW(runTask(std::move(failing)), zt::mixer::Error);
    EXPECT_THROW(runTask(std::move(alsoFailing)), zt::mixer::Error) << "a failure reaches every waiter";
    // A failed open must not be remembered, otherwise a file that appears later could never be
    // played. The third request therefore opens again: one open for the first two, one for this.
    EXPECT_THROW(runTask(engine.preloadLinkedAudio("/nonexistent/a.wav")), zt::mixer::Error)
        << "and is not kept";
    EXPECT_EQ(client->callsStartingWith("openFile /nonexistent").size(), 2u);
}

TEST_F(MixerAudioEngineTest, OnlyTheRecentlyUsedFilesStayOpen) {
    runTask(engine.initialize());
    std::vector<std::string> files;
    // Creates one file more than the engine keeps open, so that exactly one has to be given up.
    for (std::size_t n = 0; n <= MixerAudioEngine::kOpenFiles; ++n)
        files.push_back(linkedFile(("open-" + std::to_string(n) + ".wav").c_str(), 0.1));
    runTask(engine.preloadLinkedAudio(files[0]));
    for (std::size_t n = 1; n < MixerAudioEngine::kOpenFiles; ++n)
        runTask(engine.preloadLinkedAudio(files[n]));
    // Using a file again moves it to the recent end, which leaves files[1] as the oldest. If age
    // counted from opening, files[0] would be dropped by the next line.
    runTask(engine.preloadLinkedAudio(files[0]));  // used again: now the most recent
    runTask(engine.preloadLinkedAudio(files.back()));
    client->calls.clear();

    // This comes before the reload of files[1], since that reload pushes out another file.
    runTask(engine.preloadLinkedAudio(files[0]));
    EXPECT_TRUE(client->calls.empty()) << "the file used last stays open";
    runTask(engine.preloadLinkedAudio(files[1]));
    EXPECT_EQ(client->calls, std::vector<std::string>{"openFile " + files[1]})
        << "the least recently used was let go";
}

// A prepared track is a voice that exists but waits. Its handle is derived from the path, so one
// path has at most one prepared voice, and starting it uses up the preparation.
TEST_F(MixerAudioEngineTest, PreparedTracksStartOnceAndStopClearsThem) {
    runTask(engine.initialize());
    const auto file = linkedFile("backing.wav", 3.0);
    client->calls.clear();
    const auto first = runTask(engine.prepareLinkedAudioPlayback(file, 1500ms, 0.8));
    EXPECT_EQ(first.id(), "linked-audio::" + file);
    // Preparing the path again returns an equal handle but replaces the voice. The new one is
    // created before the old one is stopped, as the order of the calls shows.
    const auto handle = runTask(engine.prepareLinkedAudioPlayback(file, -1ms, 2.0));
    EXPECT_EQ(handle, first);
    EXPECT_EQ(client->calls, (std::vector<std::string>{"openFile " + file, "playStream 0.8 from 1500000",
                                                       "playStream 1", "stopVoice"}));
    EXPECT_FALSE(client->isValidVoiceHandle(client->voices[0])) << "preparing again stops the first voice";

    // Starting removes the track from the prepared ones, which is why the same handle is not found
    // a second time.
    runTask(engine.playPreparedLinkedAudio(handle, 4000));
    EXPECT_EQ(client->calls.back(), "resume at 4000") << "on the frame it was given";
    try {
        runTask(engine.playPreparedLinkedAudio(handle));
        FAIL() << "a prepared voice starts once";
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), "Prepared linked audio handle linked-audio::" + file + " was not found.");
    }
    // Callers may release a handle whether or not it was started. Once started, there is nothing
    // prepared left to free.
    runTask(engine.releasePreparedLinkedAudio(handle));
    EXPECT_TRUE(client->isValidVoiceHandle(client->voices[1]))
        << "releasing a started voice leaves it playing";

    // The earlier track is still playing at this point, so stop has both a waiting voice and a
    // sounding one to deal with.
    const auto again = runTask(engine.prepareLinkedAudioPlayback(file, 0ms, 1.0));
    runTask(engine.stop());
    EXPECT_THROW(runTask(engine.playPreparedLinkedAudio(again)), StateError);
    EXPECT_FALSE(client->isValidVoiceHandle(client->voices[1])) << "stop silences the files too";
    EXPECT_EQ(speech->calls.back(), "stop");
}

TEST_F(MixerAudioEngineTest, AStartedTrackIsFollowedUntilTheFadeThatEndsTracksAndCuesButNotClicks) {
    runTask(engine.initialize());
    const auto file = linkedFile("tail.wav", 3.0);
    const auto handle = runTask(engine.prepareLinkedAudioPlayback(file, 0ms, 1.0));
    EXPECT_FALSE(engine.isPreparedLinkedAudioPlaying(handle)) << "prepared, not started";
    runTask(engine.playPreparedLinkedAudio(handle));
    EXPECT_TRUE(engine.isPreparedLinkedAudioPlaying(handle));
    runTask(engine.playCue(AudioCue({.type = AudioCueType::lowPulse, .volumePercent = 100})));
    // Placed 4096 frames, eight blocks, ahead, so it is still pending when the tracks are stopped.
    engine.scheduledClicks()->playClick(AccentLevel::high, engine.outputFrames() + 4096);
    const auto next = runTask(engine.prepareLinkedAudioPlayback(linkedFile("next.wav", 3.0), 0ms, 1.0));
    client->calls.clear();

    runTask(engine.stopLinkedAudioAndCues());
    // The two counts add up to the number of all calls, so any other call, such as cancelling
    // scheduled starts, would break the equality.
    EXPECT_EQ(client->callsStartingWith("fadeOutSourceVoices 20000").size() +
                  client->callsStartingWith("stopVoice fading 20000").size(),
              client->calls.size())
        << "nothing else: the click placed ahead is not cancelled";
    EXPECT_EQ(client->callsStartingWith("stopVoice").size(), 2u) << "the started track and the prepared one";
    // A track that has been told to fade no longer counts as playing, even though its last samples
    // are still to be rendered.
    EXPECT_FALSE(engine.isPreparedLinkedAudioPlaying(handle));
    EXPECT_THROW(runTask(engine.playPreparedLinkedAudio(next)), StateError) << "prepared tracks go too";
    EXPECT_EQ(speech->calls.back(), "stop");
    // Nothing has been pumped since the stop: a voice's handle turns invalid when its fade begins,
    // not when the fade has ended.
    for (const auto voice : client->voices)
        EXPECT_FALSE(client->isValidVoiceHandle(voice)) << "track and cue fade";
}

TEST_F(MixerAudioEngineTest, DisposeReleasesEverythingAndInitializeRestoresTheSound) {
    // Set directly on the session, to show that dispose removes the handler even if the engine did
    // not install it in this test.
    session->setInterruptionHandler([](bool, AudioInterruptionReason) {});
    runTask(engine.initialize());
    engine.selectClickSoundSet(ClickSoundSet::hype);
    engine.setClickChannelVolume(ClickSoundVariant::normal, 0.4);
    engine.setMasterVolume(0.6);
    const auto file = linkedFile("kept.wav", 1.0);
    runTask(engine.preloadLinkedAudio(file));
    session->calls.clear();
    client->calls.clear();

    runTask(engine.dispose());
    EXPECT_FALSE(engine.isInitialized());
    // One deinit is all the mixer gets; voices and sources are not released one by one.
    EXPECT_EQ(client->calls, std::vector<std::string>{"deinit"});
    EXPECT_FALSE(session->hasInterruptionHandler());
    EXPECT_EQ(session->calls, std::vector<std::string>{"activate"});
    EXPECT_EQ(speech->calls.back(), "stop");

    runTask(engine.initialize());
    // The choice of set and the volumes belong to the engine, not to the mixer, so they outlast
    // dispose and are applied again.
    EXPECT_EQ(engine.currentSoundSet(), ClickSoundSet::hype);
    EXPECT_EQ(engine.clickVolumes().normal(), 0.4);
    // Index 0 holds the deinit from before, so the volume is the second call of the new start.
    EXPECT_EQ(client->calls[2], "setGlobalVolume 0.6");
    client->calls.clear();
    // Open files belonged to the mixer that was shut down, so the engine must forget them and open
    // this one anew.
    runTask(engine.preloadLinkedAudio(file));
    EXPECT_EQ(client->callsStartingWith("openFile").size(), 1u) << "files are opened afresh";
    engine.scheduledClicks()->playClick(AccentLevel::normal, 100);
    EXPECT_EQ(client->callsStartingWith("startAt").size(), 1u);
}

// Speech is set up by the first text that needs it: awaiting completion is switched on and the
// voices are fetched, both once. Language and voice are sent again before each text.
TEST_F(MixerAudioEngineTest, SpeechIsSetUpOnceAndRefusesBlankText) {
    runTask(engine.initialize());
    speech->voices = {TextToSpeechVoice({"Ava", "en-US", "ava"})};
    try {
        runTask(engine.speakCue("  ", std::nullopt));
        FAIL() << "blank text";
    } catch (const InvalidArgumentError &error) {
        EXPECT_STREQ(error.what(), "Invalid argument (text): Voice cue text must not be empty.: \"  \"");
    }
    runTask(engine.speakCue("One", std::nullopt));
    runTask(engine.speakCue("Two", std::nullopt));
    // The list covers the whole test, so it also shows that the blank text was refused before
    // anything reached the speech client.
    EXPECT_EQ(speech->calls,
              (std::vector<std::string>{"awaitSpeakCompletion true", "getVoices", "setLanguage en-US",
                                        "setVoice Ava (en-US)", "speak One", "setLanguage en-US",
                                        "setVoice Ava (en-US)", "speak Two"}));
}

TEST_F(MixerAudioEngineTest, VoicesAreChosenByIdentifierElseAmericanEnglish) {
    runTask(engine.initialize());
    const TextToSpeechVoice daniel({"Daniel", "en-GB", "daniel"});
    const TextToSpeechVoice fred({"Fred", "EN_us", "fred"});
    const TextToSpeechVoice plain({"Plain", "en-US", std::nullopt});
    // The order matters for the fallback: Daniel is passed over as British, and Plain is taken
    // because it comes before Fred.
    speech->voices = {daniel, plain, fred};
    const struct {
        std::optional<std::string> identifier;
        std::vector<std::string> calls;
    } cases[] = {
        {"daniel", {"setLanguage en-GB", "setVoice Daniel (en-GB)", "speak Hi"}},
        {"nobody", {"setLanguage en-US", "setVoice Plain (en-US)", "speak Hi"}},  // the first en-US voice
        {std::string(), {"setLanguage en-US", "setVoice Plain (en-US)", "speak Hi"}},
        {std::nullopt, {"setLanguage en-US", "setVoice Plain (en-US)", "speak Hi"}},
    };
    for (const auto &c : cases) {
        speech->calls.clear();
        runTask(engine.speakCue("Hi", c.identifier));
        auto calls = speech->calls;
        // The setup calls occur only in the first round. Removing them lets all cases be compared
        // with lists of the same form.
        std::erase_if(calls, [](const std::string &call) {
            return call.starts_with("getVoices") || call.starts_with("await");
        });
        EXPECT_EQ(calls, c.calls) << c.identifier.value_or("(none)");
    }
    EXPECT_EQ(std::ranges::count(speech->calls, std::string("getVoices")), 0) << "the list is fetched once";

    // Without any American English voice: the language alone.
    auto *otherSpeech = new RecordingTextToSpeech();
    otherSpeech->voices = {daniel};
    // This engine is never initialized itself, yet it can speak, because it shares a mixer client
    // that is already running.
    MixerAudioEngine britishOnly(client, session, std::unique_ptr<TextToSpeechClient>(otherSpeech));
    runTask(britishOnly.speakCue("Hi", std::string("missing")));
    runTask(britishOnly.speakCue("Again", std::string("missing")));
    // No setVoice appears: with neither the requested voice nor an American one to choose, only
    // the language is set and the speech client picks the voice.
    EXPECT_EQ(otherSpeech->calls,
              (std::vector<std::string>{"awaitSpeakCompletion true", "getVoices", "setLanguage en-US",
                                        "speak Hi", "setLanguage en-US", "speak Again"}));
}

TEST_F(MixerAudioEngineTest, SpeechThatCannotStartIsReportedAndTriedAgain) {
    runTask(engine.initialize());
    speech->unavailable = true;
    LogCapture logs;
    try {
        runTask(engine.speakCue("One", std::nullopt));
        FAIL() << "speech is unavailable";
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), "Text-to-speech is not available on this device: no speech engine");
    }
    // The failed setup is not remembered as final. This call tries again and logs its own failure,
    // which makes two log entries.
    EXPECT_THROW(runTask(engine.getAvailableVoices()), StateError);
    ASSERT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(logs.lines()[0],
              "SEVERE [MixerAudioEngine] Text-to-speech initialization failed.\n  Error: no speech engine");

    // The same engine recovers as soon as speech becomes available, without being initialized
    // again.
    speech->unavailable = false;
    speech->voices = {TextToSpeechVoice({"Ava", "en-US", "ava"}),
                      TextToSpeechVoice({"Plain", "en-US", std::nullopt})};
    // A voice without an identifier could not be chosen by speakCue later, so it is left out of
    // the list.
    EXPECT_EQ(runTask(engine.getAvailableVoices()), std::vector{speech->voices[0]})
        << "only voices with an identifier";
}

}  // namespace
}  // namespace zentrik
