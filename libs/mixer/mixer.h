#pragma once

// The real-time mixer: decoded sources, voices that play them with a volume,
// pause, seek and stop by handle, a global volume and a limiter on the whole
// mix, rendered as interleaved stereo float blocks for an output.
//
// Threads. Everything but render() is called on one control thread (the UI
// thread). render() runs on the output's audio thread; it never allocates,
// locks, waits or logs. Commands travel to it through a lock-free
// single-producer queue; the global volume is an atomic, smoothed per block.
// The audio thread reports a voice's end through a per-slot atomic flag, which
// the control side reads whenever it asks about voices.
//
// Timing. Each command carries the control thread's clock reading at the call.
// The audio thread places a voice start (or resume) at the frame that was
// playing at that time plus a constant latency (two blocks), inside the block,
// so that voices started on a regular grid keep the grid to the sample.
//
// Memory. Sources are immutable once added and are freed by stop(), after the
// output has closed; the audio thread frees nothing.
//
// Sample clock. sampleClock() reads the output's sample position as a clock
// (see SampleClock): the frames rendered so far, placed on the block clock's
// estimate of when each block began, and extrapolated between blocks. Any
// thread may read it, at any time, without locking or allocating. It starts at
// zero, advances only while an output plays, goes on from where it was after
// a stop and a new start, and follows the new device after an output switch.

#include "async/clock.h"
#include "mixer/block_clock.h"
#include "mixer/handles.h"
#include "mixer/limiter.h"
#include "mixer/output.h"
#include "mixer/sample_buffer.h"
#include "mixer/sample_clock.h"
#include "mixer/spsc_queue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace zt::mixer {

// Sizes fixed for the mixer's life, so that the audio thread never allocates.
struct MixerLimits {
    int maxVoices = 256;
    int commandCapacity = 4096;
};

class Mixer final : public Renderer {
public:
    // `clock` stamps commands; it must be the steady clock (or, in tests, the
    // clock that the output's block times follow).
    explicit Mixer(const async::Clock &clock, MixerLimits limits = {});
    ~Mixer() override;
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    // Control thread, while stopped: opens and starts the output. Only stereo.
    // Throws Error; the mixer then stays stopped.
    void start(std::unique_ptr<Output> output, const StreamFormat &format);
    // Control thread: closes the output, ends every voice and frees every source.
    void stop() noexcept;
    bool isRunning() const noexcept { return _output != nullptr; }
    // Throws the not-running Error unless running.
    void requireRunning() const;
    const StreamFormat &format() const noexcept { return _format; }
    // The constant delay from a call to the frame where its voice starts.
    std::int64_t latencyFrames() const noexcept { return 2 * static_cast<std::int64_t>(_format.blockFrames); }

    // Control thread, while running: moves rendering to another output; voices
    // and sources carry on. The new output is opened before the old one
    // closes, so a refusal to open (Error) leaves the old one playing; a
    // refusal to start (Error) leaves the mixer running silent until stop().
    void switchOutput(std::unique_ptr<Output> output);

    // Control thread, while running (Error otherwise).
    SourceHandle addSource(SampleBuffer buffer);
    // Control thread: no voice of the source can start any more; its voices
    // play on, and its samples are freed once the last of them has ended. For
    // sounds made once and played once (speech). Ignores an unknown source.
    void releaseSource(SourceHandle source) noexcept;
    // Starts a voice of the source; Error for an unknown source, when every
    // voice slot is busy or the command queue is full. `lateness`: how long
    // ago the voice was due; it is placed as if called then, so a start that
    // comes late (by less than the latency) still lands on its sample.
    VoiceHandle play(SourceHandle source, float volume, bool paused,
                     std::chrono::microseconds lateness = std::chrono::microseconds(0));
    // Pause, resume, seek and stop ignore a voice that has ended. A resume
    // that comes `lateness` after it was due is placed as if called then (as
    // for play), so a paused voice started on the click grid lands on its sample.
    void setPaused(VoiceHandle voice, bool paused,
                   std::chrono::microseconds lateness = std::chrono::microseconds(0));
    // Negative positions count as zero; a position past the end ends the voice.
    void seek(VoiceHandle voice, std::chrono::microseconds position);
    // With a fade, a sounding voice goes down to silence in a straight line
    // over that time (so that it ends without a click) and then ends; a
    // paused voice, or one not yet begun, ends at once either way.
    void stopVoice(VoiceHandle voice, std::chrono::microseconds fade = std::chrono::microseconds(0));
    // The voices of the source that are playing or paused, in slot order.
    std::vector<VoiceHandle> voicesOf(SourceHandle source);
    bool isVoiceActive(VoiceHandle voice);

    // Control thread, any time: factor on the whole mix (smoothed over a block).
    void setGlobalVolume(float volume) noexcept;
    bool isLimiterActive() const noexcept { return _limiterActive; }
    // Control thread, while running: switch the limiter on; set its parameters.
    void activateLimiter();
    void setLimiterSettings(const LimiterSettings &settings);

    // Control thread: the highest share of a block's duration that rendering a
    // block took since the last call (the overload meter).
    float takePeakLoad() noexcept;
    // Any thread: how many times an output reported that it ran out of
    // samples and played a gap (a dropout), over the mixer's life.
    std::uint64_t underflowCount() const noexcept { return _underflows.load(std::memory_order_relaxed); }
    // Any thread: the output's sample position as a monotonic clock, in
    // microseconds (see Sample clock above). Lives as long as the mixer.
    const async::Clock &sampleClock() const noexcept { return _sampleClock; }

    // Audio thread.
    void render(float *out, std::int64_t frames, const BlockInfo &block) noexcept override;

private:
    // A request from the control side, applied by the audio thread in order.
    struct Command {
        enum class Kind : std::uint8_t { Play, SetPaused, Seek, Stop, Limiter };
        Kind kind = Kind::Play;
        bool flag = false;  // Play, SetPaused: paused; Limiter: on
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        float volume = 0.0f;
        std::int64_t time = 0;   // control clock at the call, microseconds
        std::int64_t frame = 0;  // Seek: the new position; Stop: the fade's length
        const SampleBuffer *buffer = nullptr;
        LimiterSettings limiter{};
    };
    // A voice as the audio thread renders it.
    struct Voice {
        const float *samples = nullptr;
        std::int64_t frames = 0;
        std::int64_t position = 0;    // next source frame to play
        std::int64_t startFrame = 0;  // output frame before which it stays silent
        float volume = 1.0f;
        // A fade to silence before the voice ends: its length and the frames left.
        std::int64_t fadeFrames = 0;
        std::int64_t fadeLeft = 0;
        std::uint32_t generation = 0;
        std::uint32_t activeIndex = 0;  // its place in _active
        bool paused = false;
        bool active = false;
    };
    // A voice slot as the control side books it.
    struct Slot {
        enum class State : std::uint8_t { Free, Playing, Stopping };
        State state = State::Free;
        std::uint32_t generation = 0;
        std::uint32_t source = 0;
    };

    void send(const Command &command);
    // A command for the voice, stamped with the time of the call.
    Command voiceCommand(Command::Kind kind, VoiceHandle voice) const;
    void sendLimiter(bool on, const LimiterSettings &settings);
    // The slot of a voice the control side still counts as playing, or null.
    Slot *liveSlot(VoiceHandle voice);
    void reapEndedVoices() noexcept;
    void freeReleasedSources() noexcept;

    void apply(const Command &command) noexcept;
    void endVoice(std::size_t activeIndex) noexcept;
    void mixVoices(float *out, std::int64_t frames) noexcept;
    void applyGlobalVolume(float *out, std::int64_t frames) noexcept;

    const async::Clock &_clock;
    StreamFormat _format;
    std::unique_ptr<Output> _output;
    std::uint32_t _session = 0;

    // Control side.
    std::vector<std::unique_ptr<const SampleBuffer>> _sources;  // null once released
    // Released sources whose voices still play, by source index.
    std::vector<std::pair<std::uint32_t, std::unique_ptr<const SampleBuffer>>> _releasedSources;
    std::vector<Slot> _slots;
    std::size_t _nextSlot = 0;
    bool _limiterActive = false;
    LimiterSettings _limiterSettings;

    // Shared.
    SpscQueue<Command> _commands;
    std::unique_ptr<std::atomic<bool>[]> _ended;
    std::atomic<float> _globalVolume{1.0f};
    std::atomic<float> _peakLoad{0.0f};
    std::atomic<std::uint64_t> _underflows{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
    SampleClock _sampleClock;

    // Audio side.
    std::vector<Voice> _voices;
    std::vector<std::uint32_t> _active;  // slots of active voices; capacity reserved up front
    BlockClock _blockClock{44100};
    Limiter _limiter;
    bool _limiterOn = false;
    float _appliedGlobalVolume = 1.0f;
    std::int64_t _frame = 0;
    double _positionBase = 0.0;  // the sample clock at this start, microseconds
};

}  // namespace zt::mixer
