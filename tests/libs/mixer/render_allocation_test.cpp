// The audio thread must never allocate or free: this program replaces the
// global allocation functions with ones that count the calls made on a thread
// while it is armed, and arms the thread that renders around render calls.

#include "mixer/audio_stream.h"
#include "mixer/mixer.h"
#include "mixer/null_output.h"

#include "float_wave_file.h"
#include "support/fake_clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own flag and counters, so what other threads allocate never shows up in a
// count and no atomics are needed. The constant initialisers matter too: operator new can read
// these before any dynamic initialisation has run.
thread_local bool armed = false;
thread_local int allocations = 0;
thread_local int frees = 0;

void *allocate(std::size_t size) {
    if (armed) ++allocations;
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer for size zero, so one byte is asked for instead.
    if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void *allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (armed) ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void *memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
    throw std::bad_alloc();
}

void release(void *memory) noexcept {
    // Deleting null frees nothing and is not counted. Blocks from both allocate functions end
    // here, since std::free takes malloc and aligned_alloc memory alike.
    if (armed && memory != nullptr) ++frees;
    std::free(memory);
}

}  // namespace

void *operator new(std::size_t size) {
    return allocate(size);
}
void *operator new[](std::size_t size) {
    return allocate(size);
}
void *operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
// The nothrow form reports failure as null. The exception has to be caught here, because letting
// it leave a noexcept function would end the program.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void *memory) noexcept {
    release(memory);
}
void operator delete[](void *memory) noexcept {
    release(memory);
}
// The sized and aligned forms drop their extra arguments, because std::free needs only the
// pointer.
void operator delete(void *memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
    release(memory);
}
void operator delete(void *memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void *memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void *memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void *memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}

namespace zt::mixer {
namespace {

// Counts what the calling thread allocates and frees while it lives.
class AllocationCount {
public:
    // The counters are cleared before arming, so each count starts at zero. Two of these must not
    // overlap on one thread: the inner one would reset the outer one's numbers and disarm it
    // early.
    AllocationCount() {
        allocations = 0;
        frees = 0;
        armed = true;
    }
    ~AllocationCount() { armed = false; }
    int allocationsSoFar() const { return allocations; }
    int freesSoFar() const { return frees; }
};

// Without this check, the zeros expected in the next test could just as well mean that the
// replaced operators are never reached.
TEST(RenderAllocationTest, CountingWorks) {
    AllocationCount count;
    ::operator delete(::operator new(16));  // a new-expression could be optimised away
    EXPECT_EQ(count.allocationsSoFar(), 1);
    EXPECT_EQ(count.freesSoFar(), 1);
}

TEST(RenderAllocationTest, RenderingAllocatesNothingAfterBurstsOfCommands) {
    zentrik::testing::FakeClock clock;
    Mixer mixer(clock);
    Recording recording(64 * 512);
    auto output = std::make_unique<NullOutput>(NullOutput::Pacing::Manual, &recording);
    // The mixer takes ownership of the output below, so this plain pointer is what remains for
    // pumping it.
    NullOutput *null = output.get();
    mixer.start(std::move(output), {});
    // Two samples make a frame. The 300-frame source ends inside one block of 512, while the
    // 44100-frame one outlasts the 50 blocks (25600 frames) of a round, so voices both end during
    // the count and live on past it.
    const auto shortSource = mixer.addSource({std::vector<float>(2 * 300, 0.25f)});
    const auto longSource = mixer.addSource({std::vector<float>(2 * 44100, 0.25f)});
    const QTemporaryDir folder;
    ASSERT_TRUE(testing::writeFloatWave(folder.filePath("short.wav"), testing::rampFrames(300)));
    ASSERT_TRUE(testing::writeFloatWave(folder.filePath("long.wav"), testing::rampFrames(44100)));
    const auto shortFile = AudioFileSource::open(folder.filePath("short.wav").toStdString());
    const auto longFile = AudioFileSource::open(folder.filePath("long.wav").toStdString());

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // A burst: voices starting at once and on frames (late ones too),
        // pausing, resuming on a frame, seeking, stopping, ending by
        // themselves; scheduled starts, some of them cancelled; the limiter
        // and the global volume changing; streamed voices, one that plays to
        // its end and one whose reader never comes.
        std::vector<VoiceHandle> voices;
        mixer.playStream(std::make_shared<AudioStream>(shortFile, 44100, 0, 1024, 1024), 0.1f, false);
        // Nobody calls fill on this stream, so once its preroll of 700 frames is used up, the rest
        // of the 50 blocks find nothing to read.
        const auto starved =
            mixer.playStream(std::make_shared<AudioStream>(longFile, 44100, 0, 1024, 700), 0.1f, false);
        for (int i = 0; i < 60; ++i)
            voices.push_back(mixer.play(i % 3 ? shortSource : longSource, 0.1f, i % 5 == 0));
        // The offsets run from -3500 to 9800 frames: the first five starts are already late, the
        // sixth is due at once, and the others fall inside the blocks pumped below.
        for (int i = 0; i < 20; ++i)
            voices.push_back(mixer.playAt(shortSource, 0.1f, mixer.renderedFrames() + 700 * (i - 5)));
        // The front voice is the one made with i = 0, which plays the long source and starts
        // paused, so there is something to resume.
        mixer.resumeAt(voices.front(), mixer.renderedFrames() + 100);
        const auto scheduled = mixer.scheduledSource(shortSource);
        for (int i = 0; i < 80; ++i) mixer.startAt(scheduled, 0.1f, mixer.renderedFrames() + 300 * (i - 5));
        if (round % 3 == 0) mixer.cancelScheduledStarts(round % 2 == 0);
        // Voice 4 plays the short source, about 7 ms long, and is sent to 20 ms, so seeks past the
        // end of a source are covered as well.
        for (std::size_t i = 0; i < voices.size(); i += 4)
            mixer.seek(voices[i], std::chrono::milliseconds(5 * i));
        // Steps of five hit the twelve voices that started paused and also four placed ones that
        // were never paused.
        for (std::size_t i = 0; i < voices.size(); i += 5) mixer.setPaused(voices[i], false);
        for (std::size_t i = 2; i < voices.size(); i += 7) mixer.stopVoice(voices[i]);
        if (round % 4 == 0) mixer.activateLimiter();
        mixer.setLimiterSettings({1.0, -6.0 - round % 3, -1.0, 2.0, 100.0, 1.0});
        mixer.setGlobalVolume(round % 2 ? 0.5f : 1.0f);
        clock.advance(std::chrono::milliseconds(3));

        // Counting starts only now, because the commands above run on this same thread and may
        // allocate; the rule covers rendering alone.
        AllocationCount count;
        null->pump(50);
        EXPECT_EQ(count.allocationsSoFar(), 0);
        EXPECT_EQ(count.freesSoFar(), 0);
        // Stopped at the end of the round, after the counts are read, so starved voices do not
        // pile up over the twenty rounds.
        mixer.stopVoice(starved);
    }
    EXPECT_GT(recording.samples().size(), 0u);
    EXPECT_GT(mixer.readerLateCount(), 0u) << "the starved voice took its gap path";
}

}  // namespace
}  // namespace zt::mixer
