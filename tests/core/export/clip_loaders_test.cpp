/*
 * Checks the loaders that turn click sounds and linked audio files into clips: stored click
 * assets, streamed files, coarse waveform outlines and files transcoded by FFmpeg. Each test runs
 * a loader's coroutine to its end with runTask and then inspects the clip, the error message or
 * what a fake client recorded. The fakes stand in for the mixer and for FFmpeg, so the requests a
 * loader makes can be compared exactly. Files are created in temporary folders, which the FFmpeg
 * tests also examine for leftovers.
 */
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/export/wave_file_decoder.h"
#include "core/export/waveform_outline_loader.h"
#include "core/playback/asset_bundle.h"
#include "core/playback/click_sound_set_assets.h"
#include "mixer/audio_file_reader.h"
#include "platform/mobile/ffmpeg_linked_audio_clip_loader.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace zentrik {
namespace {

using testing::runTask;

LinkedAudioFile fileAt(const QString &path) {
    return LinkedAudioFile({.filePath = path.toStdString(),
                            .displayName = "track",
                            .offsetMillis = 0,
                            .volumePercent = 100,
                            .playInLiveMode = true});
}

// Returns the bare message without the prefix for the error's kind. Exceptions that do not derive
// from Error escape and fail the test.
std::string errorMessageOf(const std::function<void()> &run) {
    try {
        run();
    } catch (const Error &error) {
        return error.message();
    }
    return "no error";
}

TEST(AssetClickSoundClipLoaderTest, LoadsEveryVariantInStereoAtItsOwnRate) {
    const AssetClickSoundClipLoader loader;
    for (const auto variant : enumValues<ClickSoundVariant>()) {
        SCOPED_TRACE(enumText(variant));
        const auto clip = runTask(loader.loadClip(ClickSoundSet::drumKit, variant));
        // The same asset is decoded directly to get the expected rate and length, so the test
        // holds no numbers that would go stale when a sound is replaced. Only the channel count is
        // fixed, since the loader must deliver stereo whatever the asset holds.
        const auto stored = WaveFileDecoder().decode(
            loadAssetBytes(ClickSoundSetAssets::forSoundSet(ClickSoundSet::drumKit).pathFor(variant)));
        EXPECT_EQ(clip.channelCount(), 2);
        EXPECT_EQ(clip.sampleRate(), stored.sampleRate());
        EXPECT_EQ(clip.frameCount(), stored.frameCount());
        EXPECT_EQ(clip.samples()[0], stored.samples()[0]);
    }
}

TEST(DecodingLinkedAudioClipLoaderTest, StreamsTheFileAt44100HzStereo) {
    const QTemporaryDir folder;
    // The space and the quotes in the name check that the path reaches the decoder unchanged.
    const QString path = folder.filePath("track 48k \"mono\".wav");
    testing::writeFile(path, testing::waveFile(1, 48000, 16, testing::sineSamples(440, 48000, 1, 48000)));
    const auto clip = runTask(DecodingLinkedAudioClipLoader().loadClip(fileAt(path)));
    EXPECT_TRUE(clip.isStreamed());
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channelCount(), 2);
    // One second at 48,000 Hz must come out as about 44,100 frames; the margin of two leaves room
    // for rounding in the rate conversion.
    EXPECT_NEAR(static_cast<double>(clip.frameCount()), 44100.0, 2.0);
    // What the mix reads of it.
    const auto reader = clip.source()->reader(44100);
    // The buffer asks for 100 frames more than the clip claims to have, so a source that runs
    // longer than its stated length is noticed. read() returns frames, and two samples make a
    // frame, hence the factor of 2 when shrinking to what was delivered.
    std::vector<float> samples(static_cast<std::size_t>(clip.frameCount() + 100) * 2);
    samples.resize(static_cast<std::size_t>(reader->read(samples.data(), clip.frameCount() + 100)) * 2);
    EXPECT_NEAR(static_cast<double>(samples.size()) / 2, 44100.0, 2.0);
    double energy = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        // The file is mono, so both channels must carry identical samples, with no tolerance.
        ASSERT_EQ(samples[i], samples[i + 1]);
        // Only one sample of each pair is added up, so dividing by the frame count gives the mean
        // square: an amplitude of 1/4 yields (1/4)^2 / 2 = 1/32.
        energy += samples[i] * samples[i];
    }
    // A sine at a quarter of full scale: mean square 1/32.
    EXPECT_NEAR(energy / static_cast<double>(clip.frameCount()), 1.0 / 32, 0.002);
}

TEST(DecodingLinkedAudioClipLoaderTest, MissingAndUndecodableFilesAreStateErrors) {
    const QTemporaryDir folder;
    const QString missing = folder.filePath("missing.mp3");
    EXPECT_EQ(errorMessageOf([&] { runTask(DecodingLinkedAudioClipLoader().loadClip(fileAt(missing))); }),
              "Linked audio file not found: " + missing.toStdString());
    const QString garbage = folder.filePath("garbage.wav");
    // The file exists but holds no audio, which must give a different message from a missing one.
    // Only the start is compared, because the decoder's own reason follows the colon.
    testing::writeFile(garbage, "this is no audio");
    EXPECT_TRUE(errorMessageOf([&] {
                    runTask(DecodingLinkedAudioClipLoader().loadClip(fileAt(garbage)));
                }).starts_with("Could not decode linked audio file " + garbage.toStdString() + ": "));
}

// The mixer client's sample reading, answering `points` values.
class FakeMixerClient final : public MixerClient {
public:
    QCoro::Task<void> init() override { co_return; }
    void deinit() override {}
    bool isInitialized() const override { return false; }
    // Operations that would have to return a usable handle or source throw, so a loader that
    // strays into playback fails visibly. There is no co_return in these bodies, so they throw at
    // the call itself and not when the task is awaited.
    QCoro::Task<zt::mixer::SourceHandle> loadAsset(std::string) override { throw StateError("unused"); }
    QCoro::Task<std::shared_ptr<const zt::mixer::AudioFileSource>> openFile(std::string) override {
        throw StateError("unused");
    }
    QCoro::Task<zt::mixer::SourceHandle> loadBytes(std::string, QByteArray) override {
        throw StateError("unused");
    }
    QCoro::Task<zt::mixer::VoiceHandle> play(zt::mixer::SourceHandle, double, bool) override {
        throw StateError("unused");
    }
    QCoro::Task<zt::mixer::VoiceHandle> playAt(zt::mixer::SourceHandle, double, std::int64_t) override {
        throw StateError("unused");
    }
    QCoro::Task<zt::mixer::VoiceHandle> playStream(std::shared_ptr<const zt::mixer::AudioFileSource>,
                                                   std::chrono::microseconds, double) override {
        throw StateError("unused");
    }
    void setPause(zt::mixer::VoiceHandle, bool) override {}
    void resumeAt(zt::mixer::VoiceHandle, std::int64_t) override {}
    std::int64_t renderedFrames() const override { return 0; }
    zt::mixer::ScheduledSource scheduledSource(zt::mixer::SourceHandle) override {
        throw StateError("unused");
    }
    bool startAt(const zt::mixer::ScheduledSource &, double, std::int64_t) override { return false; }
    void cancelScheduledStarts(bool) override {}
    void stopVoice(zt::mixer::VoiceHandle, std::chrono::microseconds) override {}
    QCoro::Task<void> stopSourceVoices(zt::mixer::SourceHandle) override { co_return; }
    QCoro::Task<void> fadeOutSourceVoices(zt::mixer::SourceHandle, std::chrono::microseconds) override {
        co_return;
    }
    bool isValidVoiceHandle(zt::mixer::VoiceHandle) override { return false; }
    void disposeSource(zt::mixer::SourceHandle) override {}
    void setGlobalVolume(double) override {}
    void setLimiter(const zt::mixer::LimiterSettings &) override {}
    std::vector<zt::mixer::OutputDevice> listPlaybackDevices() override { return {}; }
    void changeDevice(const zt::mixer::OutputDevice &) override {}

    QCoro::Task<std::vector<float>> readSamplesFromFile(std::string path, std::int64_t count,
                                                        double startSeconds, double endSeconds,
                                                        bool average) override {
        // The request is recorded before the answer is made, so a test can compare everything the
        // loader asked for. The answer has exactly count values; count must not be negative,
        // because it is cast to an unsigned size.
        reads.push_back({std::move(path), count, startSeconds, endSeconds, average});
        co_return std::vector<float>(static_cast<std::size_t>(count), 0.5f);
    }

    struct Read {
        std::string path;
        std::int64_t count;
        double start;
        double end;
        bool average;
        // Lets a whole list of requests be compared in one expectation, which checks their number,
        // order and arguments together.
        bool operator==(const Read &) const = default;
    };
    std::vector<Read> reads;
};

// The rate is a whole number of points per second, and the points cover the
// file's duration at that rate: the editor reads the length as points / rate.
TEST(WaveformOutlineLoaderTest, RatesAndPointsFollowTheFilesDuration) {
    const QTemporaryDir folder;
    // The rate is 48,000 points divided by the seconds, rounded and kept within 1 to 1,000,000;
    // the point count is that rate times the duration. For 10 ms the division gives 4,800,000, so
    // the limit applies and 10,000 points remain. For 200,000 s it gives 0.24, which is raised to
    // 1. The 20 bytes of tiny.wav last 0.23 ms, round to 0 ms and are treated like an unknown
    // duration, with a rate of 44100 and 48,000 points.
    const struct {
        const char *name;
        QByteArray bytes;
        std::int64_t rate;
        std::int64_t points;
        std::string log;
    } cases[] = {
        // 60 s at 128 kbit/s.
        {"minute.mp3", QByteArray("\xff\xfb\x90\x00", 4) + QByteArray(960'000 - 4, '\0'), 800, 48000,
         "Loaded 48000 waveform samples (60.0s) from {}."},
        // An hour: 48,000 / 3600 s rounds to 13 per second.
        {"hour.wav", testing::waveFile(1, 100, 8, QByteArray(360'000, '\0')), 13, 46800,
         "Loaded 46800 waveform samples (3600.0s) from {}."},
        // 10 ms: the rate's upper limit.
        {"short.wav", testing::waveFile(2, 44100, 16, QByteArray(1764, '\0')), 1'000'000, 10000,
         "Loaded 10000 waveform samples (0.0s) from {}."},
        // 200,000 s at one byte per second (the data must really hold them):
        // the rate's lower limit.
        {"long.wav", testing::waveFile(1, 1, 8, QByteArray(200'000, '\0')), 1, 200000,
         "Loaded 200000 waveform samples (200000.0s) from {}."},
        {"song.m4a", QByteArray(100, '\0'), 44100, 48000,
         "Could not determine audio duration for {}. Waveform offset will be limited."},
        {"tiny.wav", testing::waveFile(1, 44100, 16, QByteArray(20, '\0')), 44100, 48000,
         "Could not determine audio duration for {}. Waveform offset will be limited."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        testing::writeFile(path, c.bytes);
        // A new client for each row keeps its list of requests down to this row's. The log capture
        // must also exist before the loader runs, or the first message would be missed.
        FakeMixerClient client;
        const testing::LogCapture capture;
        const auto clip = runTask(WaveformOutlineLoader(client).loadClip(fileAt(path)));
        EXPECT_EQ(clip.sampleRate(), c.rate);
        EXPECT_EQ(clip.channelCount(), 1);
        EXPECT_EQ(clip.frameCount(), c.points);
        // Exactly one request is expected, from the start with -1.0 as the end and averaging
        // switched on.
        EXPECT_EQ(client.reads,
                  (std::vector<FakeMixerClient::Read>{{path.toStdString(), c.points, 0.0, -1.0, true}}));
        std::string expected = c.log;
        // The path is known only at run time, so the table holds a placeholder. Each log text
        // needs one, since replacing at a position that was not found throws.
        expected.replace(expected.find("{}"), 2, path.toStdString());
        EXPECT_EQ(
            testing::messagesOf(capture, "WaveformOutlineLoader"),
            (std::vector<std::string>{"Loading waveform samples from: " + path.toStdString(), expected}));
    }
}

TEST(WaveformOutlineLoaderTest, AMissingFileGivesAnEmptyClip) {
    FakeMixerClient client;
    // Unlike the decoding loader, this one does not report a missing file as an error: the clip is
    // empty, keeps the default rate, and the mixer is never asked.
    const auto clip = runTask(WaveformOutlineLoader(client).loadClip(fileAt("/nowhere/track.mp3")));
    EXPECT_TRUE(clip.samples().empty());
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channelCount(), 1);
    EXPECT_TRUE(client.reads.empty());
}

TEST(FfmpegLinkedAudioClipLoaderTest, EveryOutcomeRemovesItsFolder) {
    const testing::ScratchTempDir temp;
    // The rows separate a transcode that did not succeed from one that reports success but leaves
    // no file, or a file that is not a WAV. The last two fail only when the output is read, and
    // the temporary folder must be gone then too.
    const struct {
        const char *label;
        FfmpegTranscodeResult result;
        std::optional<QByteArray> written;
        std::string message;
    } cases[] = {
        {"cancelled", FfmpegTranscodeCancelled{}, std::nullopt, "Linked audio clip decode was cancelled."},
        {"failed", FfmpegTranscodeFailure{.output = "no such file"}, std::nullopt,
         "FFmpeg linked audio decode failed: no such file"},
        {"no output", FfmpegTranscodeSuccess{}, std::nullopt, "Could not read "},
        {"not a WAV file", FfmpegTranscodeSuccess{}, QByteArray("junk"),
         "Wave data must include the RIFF header."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        testing::FakeFfmpegClient ffmpeg;
        ffmpeg.result = c.result;
        ffmpeg.outputBytes = c.written;
        EXPECT_TRUE(errorMessageOf([&] {
                        runTask(FfmpegLinkedAudioClipLoader(ffmpeg).loadClip(fileAt("/music/a b.mp3")));
                    }).starts_with(c.message));
        EXPECT_TRUE(temp.entries().isEmpty());
        // Stops the test if the count is wrong, since the next line takes the first command.
        ASSERT_EQ(ffmpeg.commands.size(), 1u);
        const auto &arguments = ffmpeg.commands[0];
        // The last argument is the output path inside a temporary folder whose name is not known
        // beforehand. It is left out of the exact comparison, and only its ending is checked
        // below.
        EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.end() - 1),
                  (std::vector<std::string>{"-y", "-i", "/music/a b.mp3", "-vn", "-acodec", "pcm_s16le",
                                            "-ar", "44100", "-ac", "2"}));
        EXPECT_TRUE(QString::fromStdString(arguments.back()).endsWith("/linked_audio.wav"));
    }
}

TEST(FfmpegLinkedAudioClipLoaderTest, ReadsTheDecodedWaveFile) {
    const testing::ScratchTempDir temp;
    testing::FakeFfmpegClient ffmpeg;
    // 441 stereo frames at 44,100 Hz are 10 ms. The clip must keep that length and stay readable
    // although the folder holding the decoded file has been removed.
    ffmpeg.outputBytes = testing::waveFile(2, 44100, 16, testing::sineSamples(100, 44100, 2, 441));
    const auto clip = runTask(FfmpegLinkedAudioClipLoader(ffmpeg).loadClip(fileAt("/music/a.mp3")));
    EXPECT_EQ(clip.frameCount(), 441);
    EXPECT_EQ(clip.channelCount(), 2);
    EXPECT_TRUE(temp.entries().isEmpty());
}

}  // namespace
}  // namespace zentrik
