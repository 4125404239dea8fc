#pragma once

// Where the mixer's blocks go. An output owns a stream on some device and calls
// its renderer from the stream's own thread (the audio thread) for every block.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt::mixer {

struct StreamFormat {
    int sampleRate = 44100;
    int channels = 2;
    int blockFrames = 512;
};

// What an output reports with each block it asks for.
struct BlockInfo {
    // The monotonic time (steady clock) at which the output asked for the block.
    std::chrono::microseconds callbackTime{0};
    // The device ran out of samples before this block and played a gap: a dropout.
    bool underflow = false;
};

// Produces audio for an output. Called only from the output's audio thread.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Fills `frames` interleaved stereo frames.
    virtual void render(float *out, std::int64_t frames, const BlockInfo &block) noexcept = 0;
};

class Output {
public:
    virtual ~Output() = default;
    // UI thread, while closed: prepares the stream; throws Error when the device
    // refuses. Nothing is rendered yet.
    virtual void open(Renderer &renderer, const StreamFormat &format) = 0;
    // UI thread, after open: starts calling the renderer. Throws Error.
    virtual void start() = 0;
    // UI thread: stops the stream; returns after the last render call has
    // finished. Harmless when not open.
    virtual void close() noexcept = 0;
};

struct OutputDevice {
    int id = 0;
    std::string name;
    bool isDefault = false;
    friend bool operator==(const OutputDevice &, const OutputDevice &) = default;
};

// The playback devices of one audio system, and outputs on them.
class OutputBackend {
public:
    virtual ~OutputBackend() = default;
    // UI thread; works whether or not an output is open.
    virtual std::vector<OutputDevice> listDevices() = 0;
    // UI thread: an output on the device, or on the system's default device
    // when none is given. Throws Error for an unknown device.
    virtual std::unique_ptr<Output> createOutput(std::optional<int> deviceId) = 0;
};

}  // namespace zt::mixer
