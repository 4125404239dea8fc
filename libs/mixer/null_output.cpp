/*
 * Simulates a device by counting cycles: each one renders a block or is lost, and the count
 * decides when the next block is due. open sizes the block and keeps the renderer, start then
 * allows pumping or launches the paced thread, and close ends either. Both pacings share the loss
 * pattern and the rendering step, but manual block times are computed from the origin while paced
 * ones are read from the steady clock.
 */
#include "mixer/null_output.h"

#include "mixer/error.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zt::mixer {
namespace {

std::chrono::microseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The chance per cycle that plays that a burst of lost cycles begins, so that
// bursts of 2.5 cycles on average lose `share` of all cycles.
double burstChance(double share) {
    // A share of 0.2 gives 0.2 / (2.5 * 0.8) = 0.1: ten played cycles per 2.5 lost ones, so 2.5 of
    // 12.5 are lost. The upper clamp keeps the divisor above zero.
    const double lost = std::clamp(share, 0.0, 0.9);
    return lost / (2.5 * (1.0 - lost));
}

}  // namespace

void Recording::append(std::span<const float> samples) noexcept {
    // _size never passes the buffer's size, so the subtraction cannot wrap; a block that only
    // partly fits is cut.
    const auto count = std::min(samples.size(), _samples.size() - _size);
    std::copy_n(samples.begin(), count, _samples.begin() + static_cast<std::ptrdiff_t>(_size));
    _size += count;
}

NullOutput::NullOutput(Pacing pacing, Recording *recording, std::chrono::microseconds origin,
                       NullOutputTiming timing)
    : _pacing(pacing),
      _origin(origin),
      _skewPpm(timing.skewPpm),
      _burstChance(burstChance(timing.lostCycleShare)),
      _recording(recording) {}

NullOutput::~NullOutput() {
    close();
}

void NullOutput::open(Renderer &renderer, const StreamFormat &format) {
    if (format.channels != 2) throw Error("The null output plays stereo only.");
    _renderer = &renderer;
    _format = format;
    _block.assign(static_cast<std::size_t>(format.blockFrames) * 2, 0.0f);
}

void NullOutput::start() {
    if (_renderer == nullptr) throw Error("The null output is not open.");
    _running.store(true);
    if (_pacing == Pacing::SteadyClock) _thread = std::thread([this] { runPaced(); });
}

void NullOutput::close() noexcept {
    _running.store(false);
    // The thread tests the flag once per cycle, so this can wait for a render and a sleep to end.
    if (_thread.joinable()) _thread.join();
}

void NullOutput::pump(std::int64_t blocks) {
    if (_pacing != Pacing::Manual || !_running.load()) throw Error("The null output is not pumped by hand.");
    for (std::int64_t i = 0; i < blocks; ++i) {
        while (losesNextCycle()) _cycles.fetch_add(1, std::memory_order_release);
        // Lost cycles are already counted here: after two of them, this block's time lies three
        // block durations past the previous block's.
        renderBlock(nextBlockTime());
        _cycles.fetch_add(1, std::memory_order_release);
    }
}

double NullOutput::dueAfter(std::int64_t cycle) const noexcept {
    // Working from the whole count keeps rounding from building up: without skew, 441 frames at
    // 44100 Hz put cycle 3 at 30000 microseconds.
    return static_cast<double>(cycle * _format.blockFrames) * 1e6 / _format.sampleRate * stretch();
}

std::chrono::microseconds NullOutput::nextBlockTime() const noexcept {
    return _origin +
           std::chrono::microseconds(std::llround(dueAfter(_cycles.load(std::memory_order_acquire))));
}

bool NullOutput::losesNextCycle() noexcept {
    if (_burstLeft == 0) {
        // A burst ends with a cycle that plays.
        const bool afterBurst = std::exchange(_inBurst, false);
        if (afterBurst || _burstChance <= 0.0 ||
            std::uniform_real_distribution<double>(0.0, 1.0)(_lossRandom) >= _burstChance)
            return false;
        // A draw of 3 makes this call and the next two return true; the call after those returns
        // false without drawing.
        _burstLeft = std::uniform_int_distribution<std::int64_t>(1, 4)(_lossRandom);
        _inBurst = true;
    }
    --_burstLeft;
    _lostCycles.fetch_add(1, std::memory_order_release);
    // The device plays a gap, and says so with the next block it asks for.
    _underflow.store(true, std::memory_order_relaxed);
    return true;
}

void NullOutput::renderBlock(std::chrono::microseconds callbackTime) noexcept {
    const auto frames = static_cast<std::int64_t>(_format.blockFrames);
    _renderer->render(
        _block.data(), frames,
        {.callbackTime = callbackTime, .underflow = _underflow.exchange(false, std::memory_order_relaxed)});
    if (_recording != nullptr) _recording->append(_block);
    _frames.fetch_add(frames, std::memory_order_release);
}

void NullOutput::runPaced() noexcept {
    // As a sound card's audio thread, where the system allows it, so that a
    // busy machine does not delay the device's blocks.
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_max(SCHED_FIFO) / 2 + 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
    const auto start = std::chrono::steady_clock::now();
    // The count carries on across close and start, but the start time is new, so due times need
    // the cycles of this run alone.
    const std::int64_t firstCycle = _cycles.load();
    while (_running.load(std::memory_order_acquire)) {
        const std::int64_t cycle = _cycles.load() - firstCycle;
        if (!losesNextCycle()) renderBlock(steadyNow());
        _cycles.fetch_add(1, std::memory_order_release);
        const auto due = std::chrono::duration<double, std::micro>(dueAfter(cycle + 1));
        // The deadline is absolute, so a late block does not delay later ones: once behind, the
        // loop runs without sleeping until it has caught up.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::nanoseconds>(due));
    }
}

}  // namespace zt::mixer
