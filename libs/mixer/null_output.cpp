#include "mixer/null_output.h"

#include "mixer/error.h"

#include <algorithm>
#include <cmath>

namespace zt::mixer {
namespace {

std::chrono::microseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

void Recording::append(std::span<const float> samples) noexcept {
    const auto count = std::min(samples.size(), _samples.size() - _size);
    std::copy_n(samples.begin(), count, _samples.begin() + static_cast<std::ptrdiff_t>(_size));
    _size += count;
}

NullOutput::NullOutput(Pacing pacing, Recording *recording, std::chrono::microseconds origin)
    : _pacing(pacing), _origin(origin), _recording(recording) {}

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
    if (_thread.joinable()) _thread.join();
}

void NullOutput::pump(std::int64_t blocks) {
    if (_pacing != Pacing::Manual || !_running.load()) throw Error("The null output is not pumped by hand.");
    for (std::int64_t i = 0; i < blocks; ++i) renderBlock(nextBlockTime());
}

std::chrono::microseconds NullOutput::nextBlockTime() const noexcept {
    const double elapsed = static_cast<double>(renderedFrames()) * 1e6 / _format.sampleRate;
    return _origin + std::chrono::microseconds(std::llround(elapsed));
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
    const auto start = std::chrono::steady_clock::now();
    std::int64_t blocks = 0;
    while (_running.load(std::memory_order_acquire)) {
        renderBlock(steadyNow());
        ++blocks;
        const auto due = std::chrono::duration<double>(static_cast<double>(blocks) * _format.blockFrames /
                                                       _format.sampleRate);
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::nanoseconds>(due));
    }
}

}  // namespace zt::mixer
