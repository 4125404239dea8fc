#pragma once

// An output without a device, for tests and benchmarks. Either paced by the
// steady clock on a thread of its own (at real-time priority where allowed),
// one block per block duration, like a sound card; or pumped by hand, rendering blocks on the calling thread
// with the block times a sound card would report (from a given origin, one block duration apart). Either way
// it can record what it renders.
//
// The simulated device's clock may run off the steady clock by a skew in parts
// per million, as a sound card's crystal does: at +100 ppm its blocks come
// 100 ppm more often. It may also lose cycles, as a device under load or a USB
// interface does: a lost cycle asks for no block (the device plays a gap and
// reports an underflow with the next block), so the frames rendered fall
// behind the time that passed.

#include "mixer/output.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <thread>
#include <vector>

namespace zt::mixer {

// What a null output rendered, from its first frame up to a capacity chosen up
// front (so that recording never allocates on the audio thread). Owned by the
// caller, so that it outlives the output. Read it on the control thread while
// nothing renders into it (a paced output: after close).
class Recording {
public:
    explicit Recording(std::int64_t capacityFrames)
        : _samples(static_cast<std::size_t>(capacityFrames) * 2) {}

    // Interleaved stereo samples recorded so far.
    std::span<const float> samples() const noexcept { return {_samples.data(), _size}; }
    // Audio thread: keeps what still fits.
    void append(std::span<const float> samples) noexcept;

private:
    std::vector<float> _samples;
    std::size_t _size = 0;
};

// How a null output's simulated device keeps time.
struct NullOutputTiming {
    // How much faster than the steady clock the device plays, in parts per
    // million (negative: slower).
    double skewPpm = 0.0;
    // The share of its cycles that the device loses, in bursts of 1 to 4
    // cycles in a row (the same pattern in every run).
    double lostCycleShare = 0.0;
};

class NullOutput final : public Output {
public:
    enum class Pacing { SteadyClock, Manual };

    // `recording`: where to record, or null. `origin`: time of the first
    // manual block (ignored when paced).
    explicit NullOutput(Pacing pacing, Recording *recording = nullptr,
                        std::chrono::microseconds origin = std::chrono::microseconds{0},
                        NullOutputTiming timing = {});
    ~NullOutput() override;

    void open(Renderer &renderer, const StreamFormat &format) override;
    void start() override;
    void close() noexcept override;

    // Manual pacing, after start, on the thread that plays the audio thread:
    // renders `blocks` blocks (the device's lost cycles pass in between).
    void pump(std::int64_t blocks = 1);
    // Any thread: the next block reports an underflow, as a device does after
    // it had to play a gap.
    void simulateUnderflow() noexcept { _underflow.store(true, std::memory_order_relaxed); }
    // Frames rendered so far; the time the next block will report.
    std::int64_t renderedFrames() const noexcept { return _frames.load(std::memory_order_acquire); }
    std::chrono::microseconds nextBlockTime() const noexcept;
    // Cycles the device has lost so far.
    std::int64_t lostCycles() const noexcept { return _lostCycles.load(std::memory_order_acquire); }

private:
    // Microseconds of steady time per microsecond of the device's time.
    double stretch() const noexcept { return 1.0 / (1.0 + _skewPpm * 1e-6); }
    // When the device's cycle `cycle` (rendered or lost) is due, in steady
    // microseconds from the first.
    double dueAfter(std::int64_t cycle) const noexcept;
    // Whether the device loses its next cycle; counts it when it does.
    bool losesNextCycle() noexcept;
    void renderBlock(std::chrono::microseconds callbackTime) noexcept;
    void runPaced() noexcept;

    Pacing _pacing;
    std::chrono::microseconds _origin;
    double _skewPpm;
    double _burstChance;  // per cycle, that a burst of lost cycles begins
    std::mt19937 _lossRandom{20'240'611};
    std::int64_t _burstLeft = 0;
    bool _inBurst = false;
    Renderer *_renderer = nullptr;
    StreamFormat _format;
    std::vector<float> _block;
    Recording *_recording;
    std::atomic<std::int64_t> _frames{0};
    std::atomic<std::int64_t> _cycles{0};  // rendered and lost
    std::atomic<std::int64_t> _lostCycles{0};
    std::atomic<bool> _running{false};
    std::atomic<bool> _underflow{false};
    std::thread _thread;
};

}  // namespace zt::mixer
