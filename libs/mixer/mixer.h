#pragma once

// The real-time mixer: decoded sources, voices that play them with a volume,
// pause, seek and stop by handle, a global volume and a limiter on the whole
// mix, rendered as interleaved stereo float blocks for an output.
//
// Threads. Everything is called on one control thread (the UI thread) unless
// its comment says otherwise: render() runs on the output's audio thread, and
// startAt() on one scheduling thread (such as the click engine's timing
// thread). The audio thread never allocates, locks, waits or logs. Commands
// travel to it through lock-free single-producer queues, one from the control
// thread and one from the scheduling thread; the global volume is an atomic,
// smoothed per block. The audio thread reports a voice's end through a
// per-slot atomic flag, which the control side reads whenever it asks about
// voices.
//
// Timeline. The output's frames are counted from the mixer's start (the
// frames the device has asked for: renderedFrames()). A sound that belongs to
// a grid is started at an absolute frame of that timeline, handed over ahead
// of time: playAt() and resumeAt() from the control thread, with a voice
// handle, and startAt() from the scheduling thread, without one. The audio
// thread starts it exactly on its frame when the command arrives before the
// block that holds the frame; a command that comes later starts at once and
// is counted (lateStartCount()).
//
// Immediate starts. play() and setPaused() carry the control thread's clock
// reading at the call; the audio thread places such a start at the frame that
// was playing at that time plus a constant latency (two blocks), inside the
// block.
//
// Memory. Sources are immutable once added and are freed by stop(), after the
// output has closed; the audio thread frees nothing. A streamed voice
// (playStream) holds only its stream's ring, which the control side frees
// once the voice has ended.

#include "async/clock.h"
#include "mixer/block_clock.h"
#include "mixer/handles.h"
#include "mixer/limiter.h"
#include "mixer/output.h"
#include "mixer/sample_buffer.h"
#include "mixer/spsc_queue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace zt::mixer {

class AudioStream;

// Sizes fixed for the mixer's life, so that the audio thread never allocates.
struct MixerLimits {
    int maxVoices = 256;
    int commandCapacity = 4096;
    // Voices of startAt(), besides maxVoices, and the starts that may wait
    // for their frame at once.
    int scheduledVoices = 64;
    int scheduledCapacity = 256;
};

// A source as the scheduling thread names it for startAt(): made on the
// control thread (Mixer::scheduledSource) and then only copied. It belongs to
// one start of the mixer; a start of it after the mixer stopped is dropped.
class ScheduledSource {
public:
    ScheduledSource() = default;

private:
    friend class Mixer;
    ScheduledSource(std::uint32_t session, const SampleBuffer *buffer) : _session(session), _buffer(buffer) {}
    std::uint32_t _session = 0;
    const SampleBuffer *_buffer = nullptr;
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
    // Starts a voice of the source (see Immediate starts); Error for an
    // unknown source, when every voice slot is busy or the command queue is full.
    VoiceHandle play(SourceHandle source, float volume, bool paused);
    // As play, not paused, but the voice starts exactly at output frame
    // `frame` (see Timeline); a start that reaches the audio thread after its
    // frame plays at once and counts as late. Until its frame the voice counts
    // as playing: pause, seek and stop act on it (a stop before its frame
    // means it never sounds).
    VoiceHandle playAt(SourceHandle source, float volume, std::int64_t frame);
    // Control thread, while running: a voice that plays the stream from its
    // first frame to its end, started as play() starts one (paused or not).
    // The mixer holds the stream until the voice has ended; seek() does not
    // apply to it. Where the stream's reader has not come so far, the voice
    // plays silence for the frames missing, counts it (readerLateCount()),
    // and goes on where it would be had they sounded, so that it stays on its
    // grid. Error when every voice slot is busy or the command queue is full.
    VoiceHandle playStream(std::shared_ptr<AudioStream> stream, float volume, bool paused);
    // Pause, resume, seek and stop ignore a voice that has ended.
    void setPaused(VoiceHandle voice, bool paused);
    // Resumes a paused voice exactly at output frame `frame` (as playAt); a
    // voice that plays already goes on.
    void resumeAt(VoiceHandle voice, std::int64_t frame);
    // Negative positions count as zero; a position past the end ends the voice.
    void seek(VoiceHandle voice, std::chrono::microseconds position);
    // With a fade, a sounding voice goes down to silence in a straight line
    // over that time (so that it ends without a click) and then ends; a
    // paused voice, or one not yet begun, ends at once either way.
    void stopVoice(VoiceHandle voice, std::chrono::microseconds fade = std::chrono::microseconds(0));
    // The voices of the source that are playing or paused, in slot order.
    std::vector<VoiceHandle> voicesOf(SourceHandle source);
    bool isVoiceActive(VoiceHandle voice);

    // Control thread, while running: the source for startAt(); Error for an
    // unknown source. A source that may be released (releaseSource) must not
    // be started by the scheduling thread.
    ScheduledSource scheduledSource(SourceHandle source) const;
    // The scheduling thread (one thread at a time; not the control or the
    // audio thread), any time: a voice of the source at `volume` that starts
    // exactly at output frame `frame` (see Timeline) and plays to its end; no
    // handle names it. False when the scheduling queue is full. A start of a
    // source of an earlier start of the mixer is dropped.
    bool startAt(const ScheduledSource &source, float volume, std::int64_t frame) noexcept;
    // Control thread, any time: every startAt() voice whose frame has not come
    // yet never sounds; with `silenceStarted`, those already sounding end too.
    // The scheduling thread's starts that follow the call count.
    void cancelScheduledStarts(bool silenceStarted);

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
    // Any thread: how many sounds placed on a frame (playAt, resumeAt,
    // startAt) reached the audio thread after their frame and started late,
    // over the mixer's life.
    std::uint64_t lateStartCount() const noexcept { return _lateStarts.load(std::memory_order_relaxed); }
    // Any thread: how many times a streamed voice found fewer frames decoded
    // than its block needed and played a gap, over the mixer's life.
    std::uint64_t readerLateCount() const noexcept { return _readerLate.load(std::memory_order_relaxed); }
    // Any thread: the frames the output has asked for since the mixer
    // started (the timeline's frame that the next block begins with).
    std::int64_t renderedFrames() const noexcept { return _renderedFrames.load(std::memory_order_acquire); }

    // Audio thread.
    void render(float *out, std::int64_t frames, const BlockInfo &block) noexcept override;

private:
    // A request from the control side, applied by the audio thread in order.
    struct Command {
        enum class Kind : std::uint8_t { Play, SetPaused, Seek, Stop, Limiter, CancelScheduled };
        Kind kind = Kind::Play;
        bool flag = false;    // Play, SetPaused: paused; Limiter: on; CancelScheduled: silence started
        bool framed = false;  // Play, SetPaused: starts at `frame`, not at `time`
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;  // CancelScheduled: the cancel's number
        float volume = 0.0f;
        std::int64_t time = 0;   // control clock at the call, microseconds
        std::int64_t frame = 0;  // Seek: the new position; Stop: the fade's length; framed starts: the start
        const SampleBuffer *buffer = nullptr;  // Play: the samples, or
        AudioStream *stream = nullptr;         // the stream
        LimiterSettings limiter{};
    };
    // A start from the scheduling thread, kept by the audio thread until its frame.
    struct ScheduledStart {
        const SampleBuffer *buffer = nullptr;
        std::uint32_t session = 0;
        std::uint32_t cancels = 0;  // cancelScheduledStarts() calls seen when it was made
        float volume = 0.0f;
        std::int64_t frame = 0;
    };
    // A voice as the audio thread renders it.
    struct Voice {
        const float *samples = nullptr;
        std::int64_t frames = 0;
        std::int64_t position = 0;      // next source frame to play
        AudioStream *stream = nullptr;  // instead of the samples
        std::int64_t missed = 0;        // stream frames due while the reader was behind, to skip
        std::int64_t startFrame = 0;    // output frame before which it stays silent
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
        std::shared_ptr<AudioStream> stream;  // a streamed voice's, until the slot is free
    };
    static constexpr std::uint32_t kStreamed = UINT32_MAX;  // Slot::source of a streamed voice

    void send(const Command &command);
    // A command for the voice, stamped with the time of the call.
    Command voiceCommand(Command::Kind kind, VoiceHandle voice) const;
    // Books a free slot for a new voice and makes its play command.
    Command bookVoice(float volume, VoiceHandle &voice);
    // The same for a voice of the source.
    Command playCommand(SourceHandle source, float volume, VoiceHandle &voice);
    // Sends a play command and marks its slot as playing the source (or kStreamed).
    void sendPlay(const Command &command, VoiceHandle voice, std::uint32_t source);
    void sendLimiter(bool on, const LimiterSettings &settings);
    // The slot of a voice the control side still counts as playing, or null.
    Slot *liveSlot(VoiceHandle voice);
    void reapEndedVoices() noexcept;
    void freeReleasedSources() noexcept;

    void apply(const Command &command) noexcept;
    // Where a start lands: its frame, or the block's first frame when it came late.
    std::int64_t startFrameOf(const Command &command) noexcept;
    std::int64_t onTime(std::int64_t frame) noexcept;
    // A voice of the buffer or, when it is null, of the stream.
    void activate(std::uint32_t slot, const SampleBuffer *buffer, AudioStream *stream, float volume,
                  std::int64_t startFrame) noexcept;
    // Takes the scheduling thread's new starts, starts those due in this
    // block, keeps the later ones.
    void startScheduled(std::int64_t frames) noexcept;
    void cancelScheduled(std::uint32_t cancels, bool silenceStarted) noexcept;
    bool isScheduledSlot(std::uint32_t slot) const noexcept { return slot >= _slots.size(); }
    void endVoice(std::size_t activeIndex) noexcept;
    void mixVoices(float *out, std::int64_t frames) noexcept;
    // Adds up to `frames` of the voice into `out`; true once it has nothing more to play.
    bool mixSamples(Voice &voice, float *out, std::int64_t frames) noexcept;
    bool mixStream(Voice &voice, float *out, std::int64_t frames) noexcept;
    // Adds `frames` of `samples` at the voice's volume, or along its fade.
    static void addVoice(Voice &voice, float *out, const float *samples, std::int64_t frames) noexcept;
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
    SpscQueue<ScheduledStart> _scheduled;  // from the scheduling thread
    std::unique_ptr<std::atomic<bool>[]> _ended;
    std::atomic<float> _globalVolume{1.0f};
    std::atomic<float> _peakLoad{0.0f};
    std::atomic<std::uint64_t> _underflows{0};
    std::atomic<std::uint64_t> _lateStarts{0};
    std::atomic<std::uint64_t> _readerLate{0};
    std::atomic<std::int64_t> _renderedFrames{0};
    std::atomic<std::uint32_t> _scheduledCancels{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    // Audio side.
    // Voices: the control side's slots first, then the scheduled voices.
    std::vector<Voice> _voices;
    std::vector<std::uint32_t> _active;              // slots of active voices; capacity reserved up front
    std::vector<std::uint32_t> _freeScheduledSlots;  // capacity reserved up front
    std::vector<ScheduledStart> _waiting;            // startAt() starts before their frame; reserved
    std::uint32_t _renderSession = 0;
    std::uint32_t _scheduledFloor = 0;  // starts made before this many cancels are dropped
    BlockClock _blockClock{44100};
    Limiter _limiter;
    bool _limiterOn = false;
    float _appliedGlobalVolume = 1.0f;
    std::int64_t _frame = 0;
};

}  // namespace zt::mixer
