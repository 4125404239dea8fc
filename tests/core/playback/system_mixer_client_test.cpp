/*
 * Drives the playback client against a real mixer whose output is a null backend, so no sound
 * hardware is needed and playback moves on when a test pumps the current output. Most tests run
 * init() first, then load a source, play it for a voice handle, and check that voice through the
 * client or the mixer underneath. Client calls that return tasks go through runTask, which hands
 * back the result or lets the error out. Loading or changing device before init() must fail with
 * the mixer's Error, while listing devices and reading waveform points need no init().
 */
#include "core/playback/system_mixer_client.h"

#include "core/playback/audio_cue_tone_library.h"
#include "core/playback/click_sound_set_assets.h"
#include "core/playback/wave_file_encoder.h"
#include "mixer/error.h"
#include "mixer/null_output.h"
#include "support/fake_clock.h"
#include "support/null_output_backend.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using zentrik::testing::NullOutputBackend;
using zentrik::testing::runTask;

class SystemMixerClientTest : public ::testing::Test {
protected:
    // The declaration order matters: the mixer is built on the clock, and the client on the mixer
    // and the backend. Members are destroyed in reverse, so the client goes first, while all it
    // was given is still alive.
    zentrik::testing::FakeClock clock;
    zt::mixer::Mixer mixer{clock};
    NullOutputBackend outputs;
    SystemMixerClient client{mixer, outputs};
};

TEST_F(SystemMixerClientTest, InitStartsOnTheDefaultDeviceAndDeinitStops) {
    EXPECT_FALSE(client.isInitialized());
    runTask(client.init());
    EXPECT_TRUE(client.isInitialized());
    // The backend notes the device id of each opening, and nullopt is how a request for the
    // default device shows up. Exactly one entry means init() opened the output once.
    EXPECT_EQ(outputs.opened, std::vector<std::optional<int>>{std::nullopt});
    EXPECT_EQ(mixer.format().sampleRate, 44100);
    EXPECT_EQ(mixer.format().blockFrames, 512);
    client.deinit();
    EXPECT_FALSE(client.isInitialized());
}

TEST_F(SystemMixerClientTest, LoadsAssetsAndBytesStreamsFilesAndPlaysThem) {
    runTask(client.init());
    const auto click =
        runTask(client.loadAsset(ClickSoundSetAssets::forSoundSet(ClickSoundSet::tock).normal()));
    const auto spec = *AudioCueToneLibrary::specFor(AudioCueType::lowPulse);
    const auto tone = runTask(client.loadBytes(spec.sourceName, AudioCueToneLibrary::buildWaveFile(spec)));

    QTemporaryDir folder;
    QFile file(folder.filePath("linked.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The samples are interleaved: 4 * 44100 values over 2 channels make 88200 frames, which is 2
    // s at 44100 Hz.
    file.write(WaveFileEncoder().encode(2, std::vector<float>(4 * 44100, 0.25f)));  // 2 s
    file.close();
    const auto linked = runTask(client.openFile(file.fileName().toStdString()));

    const auto first = runTask(client.play(click, 1.0));
    const auto second = runTask(client.play(click, 0.5, true));
    const auto pulse = runTask(client.play(tone, 1.0));
    // Starting 1 s into the 2 s file leaves 44100 frames to play, enough to outlast the pumping
    // below.
    const auto backing = runTask(client.playStream(linked, std::chrono::seconds(1), 1.0));
    EXPECT_NE(first, second);
    EXPECT_EQ(mixer.voicesOf(click).size(), 2u);

    // The test pumps nothing here, so the click's voices must already be gone when the task
    // completes. Both end together, while the tone's voice shows that the stop is limited to one
    // source.
    runTask(client.stopSourceVoices(click));
    EXPECT_TRUE(mixer.voicesOf(click).empty());
    EXPECT_EQ(mixer.voicesOf(tone).size(), 1u);
    const auto faded = runTask(client.play(click, 1.0));
    runTask(client.fadeOutSourceVoices(click, std::chrono::milliseconds(20)));
    EXPECT_FALSE(client.isValidVoiceHandle(faded));
    client.setPause(backing, false);
    // 20 blocks of 512 frames make 10240 frames, about 232 ms. That is past the end of the pulse
    // but well short of the second left in the stream.
    outputs.current->pump(20);
    EXPECT_FALSE(mixer.isVoiceActive(pulse));
    EXPECT_TRUE(client.isValidVoiceHandle(backing)) << "the file streams on";
    client.stopVoice(backing, std::chrono::milliseconds(0));
    outputs.current->pump(1);
    EXPECT_FALSE(client.isValidVoiceHandle(backing));
}

TEST_F(SystemMixerClientTest, AStreamFromPastItsFilesEndEndsAtOnce) {
    runTask(client.init());
    const QTemporaryDir folder;
    QFile file(folder.filePath("short.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WaveFileEncoder().encode(1, std::vector<float>(4410, 0.25f)));
    file.close();
    const auto opened = runTask(client.openFile(file.fileName().toStdString()));
    // The file holds 4410 frames, or 100 ms, so 200 ms already lies beyond it. The maximum covers
    // the extreme: multiplied by a sample rate in 64 bits, it would overflow and could land on a
    // wrong frame.
    for (const auto offset : {std::chrono::microseconds(200'000), std::chrono::microseconds::max()}) {
        const auto voice = runTask(client.playStream(opened, offset, 1.0));
        client.setPause(voice, false);
        outputs.current->pump(4);
        EXPECT_FALSE(client.isValidVoiceHandle(voice)) << offset.count();
    }
}

TEST_F(SystemMixerClientTest, AVoiceIsValidUntilItEndsAndADisposedSoundPlaysNoMore) {
    runTask(client.init());
    const auto tone =
        runTask(client.loadBytes("tone", WaveFileEncoder().encode(1, std::vector<float>(600, 0.1f))));
    const auto voice = runTask(client.play(tone, 1.0));
    // Disposing comes between play and pump, so the voice is still sounding when its source goes.
    // New plays are refused from then on, but the 600 frames, which reach into a second 512-frame
    // block, still run out normally.
    client.disposeSource(tone);
    EXPECT_TRUE(client.isValidVoiceHandle(voice)) << "a disposed sound's voice plays on";
    EXPECT_THROW(runTask(client.play(tone, 1.0)), zt::mixer::Error);
    outputs.current->pump(6);
    EXPECT_FALSE(client.isValidVoiceHandle(voice));
    client.deinit();
    // Asking about an old handle after deinit() must answer false, not throw.
    EXPECT_FALSE(client.isValidVoiceHandle(voice));
}

TEST_F(SystemMixerClientTest, StoppingASourceWithoutVoicesCompletesAtOnce) {
    runTask(client.init());
    const auto tone =
        runTask(client.loadBytes("tone", WaveFileEncoder().encode(1, std::vector<float>(100, 0.1f))));
    runTask(client.stopSourceVoices(tone));
    EXPECT_TRUE(mixer.voicesOf(tone).empty());
}

TEST_F(SystemMixerClientTest, SetLimiterActivatesTheLimiterOnce) {
    runTask(client.init());
    EXPECT_FALSE(mixer.isLimiterActive());
    client.setLimiter(zt::mixer::LimiterSettings{});
    client.setLimiter(zt::mixer::LimiterSettings{});
    EXPECT_TRUE(mixer.isLimiterActive());
}

TEST_F(SystemMixerClientTest, DevicesAreListedBeforeInitAndSwitchedWhileRunning) {
    const auto devices = client.listPlaybackDevices();
    EXPECT_EQ(devices, (std::vector<zt::mixer::OutputDevice>{{3, "Built-in Output", true},
                                                             {7, "USB Interface", false}}));
    EXPECT_THROW(client.changeDevice(devices[1]), zt::mixer::Error);

    runTask(client.init());
    const auto tone =
        runTask(client.loadBytes("tone", WaveFileEncoder().encode(1, std::vector<float>(44100, 0.1f))));
    runTask(client.play(tone, 1.0));
    client.changeDevice(devices[1]);
    EXPECT_EQ(outputs.opened.back(), std::optional<int>(7));
    // The tone lasts 1 s and nothing has been pumped, so its one voice must have been carried over
    // to the new device. A voice lost in the switch would give 0 here.
    EXPECT_EQ(mixer.voicesOf(tone).size(), 1u);
    // An id the backend does not list is refused, and the failed switch must leave the client
    // initialized.
    EXPECT_THROW(client.changeDevice({99, "Gone", false}), zt::mixer::Error);
    EXPECT_TRUE(client.isInitialized());
}

TEST_F(SystemMixerClientTest, NothingLoadsOrPlaysWhileNotRunning) {
    EXPECT_THROW(runTask(client.loadAsset(ClickSoundSetAssets::forSoundSet(ClickSoundSet::blip).normal())),
                 zt::mixer::Error);
    EXPECT_THROW(runTask(client.loadBytes("tone", QByteArray())), zt::mixer::Error);
}

TEST_F(SystemMixerClientTest, DecodingFailuresReachTheCaller) {
    runTask(client.init());
    EXPECT_THROW(runTask(client.openFile("/nonexistent/file.wav")), zt::mixer::Error);
    EXPECT_THROW(runTask(client.loadBytes("junk", QByteArray("not audio at all"))), zt::mixer::Error);
}

TEST_F(SystemMixerClientTest, ReadsWaveformPointsWithoutRunning) {
    std::vector<float> square;
    // The sign flips at every sample, so each of the 10 points covers 441 samples of magnitude
    // 0.5. Averaging the signed values would give nearly 0, so a result of 0.5 shows that
    // magnitudes are used.
    for (int i = 0; i < 4410; ++i) square.push_back(i % 2 == 0 ? 0.5f : -0.5f);
    const QTemporaryDir folder;
    const QString path = folder.filePath("square.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WaveFileEncoder().encode(1, square));
    file.close();
    const auto points = runTask(client.readSamplesFromFile(path.toStdString(), 10, 0.0, -1.0, true));
    ASSERT_EQ(points.size(), 10u);
    for (const float point : points) EXPECT_NEAR(point, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace zentrik
