// Streamed voices: an audio file played from a ring that a reader fills
// ahead, frame for frame as the file holds it, on its grid also when the
// reader falls behind, and freed once nothing needs it.

#include "mixer/audio_stream.h"
#include "mixer/mixer.h"
#include "mixer/null_output.h"
#include "mixer/stream_reader.h"

#include "float_wave_file.h"
#include "support/fake_clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zt::mixer {
namespace {

using testing::rampFrames;
using testing::writeFloatWave;

// The frames that one pumped block renders.
constexpr std::int64_t kBlock = 512;
// No multiple of the block (39 blocks hold 19968 frames), so a voice playing the file ends in the
// middle of one.
constexpr std::int64_t kFileFrames = 20'000;

class StreamingTest : public ::testing::Test {
protected:
    // Also called by a test that needs a new output for every case, so it must work again on a
    // stopped mixer. In the ramp, left is the frame number times 1e-6 and right is its negative,
    // so a recorded sample tells which file frame it came from.
    void SetUp() override {
        ASSERT_TRUE(writeFloatWave(folder.filePath("ramp.wav"), rampFrames(kFileFrames)));
        file = AudioFileSource::open(folder.filePath("ramp.wav").toStdString());
        auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, &recording);
        null = output.get();
        mixer.start(std::move(output), {});
    }

    std::shared_ptr<AudioStream> stream(std::int64_t from, std::int64_t capacity,
                                        std::int64_t preroll) const {
        return std::make_shared<AudioStream>(file, 44100, from, capacity, preroll);
    }
    // Pumps block after block, filling the stream before each as a reader
    // thread would, until the voice ends (at most `limit` blocks).
    void playOut(const std::shared_ptr<AudioStream> &streamed, VoiceHandle voice, int limit = 100) {
        // Filling before pumping keeps the ring ahead of the voice, so a caller that uses only
        // this helper sees no late reads.
        for (int block = 0; block < limit && mixer.isVoiceActive(voice); ++block) {
            streamed->fill();
            null->pump(1);
        }
    }
    // The recording is interleaved stereo: frame n has left at 2n and right at 2n + 1.
    float left(std::int64_t frame) const { return recording.samples()[2 * frame]; }
    float right(std::int64_t frame) const { return recording.samples()[2 * frame + 1]; }

    QTemporaryDir folder;
    std::shared_ptr<const AudioFileSource> file;
    zentrik::testing::FakeClock clock;
    // Declared before the mixer because the output the mixer owns writes into it, so it has to
    // outlive the mixer. 100 blocks leave ample room for the file's 40.
    Recording recording{100 * kBlock};
    Mixer mixer{clock};
    NullOutput *null = nullptr;
};

TEST_F(StreamingTest, AStreamedVoicePlaysTheFileFrameForFrameAndIsFreedAtItsEnd) {
    const struct {
        const char *name;
        std::int64_t from;
        std::int64_t capacity;  // not a multiple of the block: reads wrap mid-block
        std::int64_t preroll;
    } cases[] = {
        {"from the start, a ring smaller than the file", 0, 3000, 3000},
        {"from an offset, a small preroll", 4321, 1500, 700},
        {"a ring larger than the file", 0, 50'000, 44'100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The running output holds a pointer to the recording, so the mixer is stopped before the
        // recording is replaced. The new one is assigned in place and keeps its address.
        mixer.stop();
        recording = Recording(100 * kBlock);
        SetUp();
        auto streamed = stream(c.from, c.capacity, c.preroll);
        // A weak reference shows when the last owner lets go without being an owner itself. It
        // only works because the test drops its own reference after playing.
        const std::weak_ptr<AudioStream> watch = streamed;
        const auto voice = mixer.playStream(streamed, 1.0f, false);
        playOut(streamed, voice);
        streamed.reset();

        // A voice started before the first block sounds only after the mixer's latency, so file
        // frame c.from is expected at this recorded frame, with silence just before it.
        const std::int64_t start = mixer.latencyFrames();
        const std::int64_t frames = kFileFrames - c.from;
        EXPECT_EQ(left(start - 1), 0.0f);
        // 97 shares no factor with the block size, so the checked frames fall at varying places
        // within blocks. From offset 4321, k = 97 must give frame 4418, which is 0.004418.
        for (std::int64_t k = 0; k < frames; k += 97) {
            ASSERT_FLOAT_EQ(left(start + k), static_cast<float>(c.from + k) * 1e-6f) << k;
            ASSERT_FLOAT_EQ(right(start + k), -left(start + k));
        }
        EXPECT_FLOAT_EQ(left(start + frames - 1), static_cast<float>(kFileFrames - 1) * 1e-6f);
        EXPECT_EQ(left(start + frames), 0.0f) << "the voice ends with the file";
        EXPECT_FALSE(mixer.isVoiceActive(voice));
        EXPECT_TRUE(watch.expired()) << "the mixer lets go of an ended voice's stream";
        EXPECT_EQ(mixer.readerLateCount(), 0u);
    }
}

TEST_F(StreamingTest, AVoiceWhoseReaderFallsBehindPlaysAGapAndStaysOnItsGrid) {
    auto streamed = stream(0, 4096, 1000);
    const auto voice = mixer.playStream(streamed, 1.0f, false);
    // Nothing fills the ring here. Of the 3072 frames, 1024 pass before the start and 2048 are
    // wanted from the stream, but the preroll holds only 1000.
    null->pump(6);  // 3072 frames, two blocks of them before the start: the preroll runs out
    EXPECT_GT(mixer.readerLateCount(), 0u);
    playOut(streamed, voice);

    const std::int64_t start = mixer.latencyFrames();
    EXPECT_FLOAT_EQ(left(start + 999), 999e-6f);
    EXPECT_EQ(left(start + 1000), 0.0f) << "a gap where nothing was decoded";
    // playOut fills the ring before the seventh block, so sound returns at recorded frame 3072.
    // Ten frames on, 3082 - 1024 = 2058 is the file frame due there; a voice that had waited for
    // its reader would play frame 1010.
    const std::int64_t resumed = 6 * kBlock;
    EXPECT_FLOAT_EQ(left(resumed + 10), static_cast<float>(resumed + 10 - start) * 1e-6f)
        << "after the gap, the frame that belongs there";
    EXPECT_FALSE(mixer.isVoiceActive(voice));
}

TEST_F(StreamingTest, PausedAndStoppedVoicesReadNothingMoreAndFreeTheirStream) {
    auto streamed = stream(0, 2048, 2048);
    const std::weak_ptr<AudioStream> watch = streamed;
    // The stream is moved in, leaving the mixer's side as its only owner. That is why lock() below
    // must still find it while the voice is paused.
    const auto voice = mixer.playStream(std::move(streamed), 1.0f, true);
    null->pump(10);
    // The preroll equals the ring's capacity, so a single frame read by the paused voice would
    // lower this number.
    EXPECT_EQ(watch.lock()->available(), 2048) << "a paused voice waits on its preroll";
    EXPECT_EQ(mixer.readerLateCount(), 0u);
    mixer.stopVoice(voice);
    // Gives the stop one rendered block to take effect before the checks.
    null->pump(1);
    EXPECT_FALSE(mixer.isVoiceActive(voice));
    EXPECT_TRUE(watch.expired());
}

TEST_F(StreamingTest, TheReaderThreadKeepsStreamsFilledUntilTheyEndOrAreLetGo) {
    StreamReader reader(std::chrono::milliseconds(1));
    auto held = stream(0, 4096, 10);
    // Only 100 frames are left from here and the ring has room for all of them, so this stream
    // reaches the file's end without being played, while the other can only fill up.
    auto finishing = stream(kFileFrames - 100, 4096, 10);
    reader.add(held);
    reader.add(finishing);
    // Waits for the reader's passes; the deadline only ends a hung run.
    const auto waitFor = [](const auto &done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Asks once more, so a wait that ran out of time returns false and fails the expectation
        // instead of hanging.
        return done();
    };
    EXPECT_TRUE(waitFor([&] { return held->available() == 4096 && finishing->finished(); }));
    EXPECT_EQ(finishing->available(), 100);
    // The test still holds this stream, so it was dropped for being finished and not for being let
    // go.
    EXPECT_TRUE(waitFor([&] { return reader.streamCount() == 1; })) << "a finished stream is dropped";
    // This was the test's last reference, so whatever the reader keeps of a stream must not count
    // as someone holding it.
    held.reset();
    EXPECT_TRUE(waitFor([&] { return reader.streamCount() == 0; })) << "so is one nobody holds";
}

}  // namespace
}  // namespace zt::mixer
