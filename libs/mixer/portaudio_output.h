#pragma once

// Outputs on PortAudio's devices. PortAudio is initialised while an output or
// a device listing needs it (PortAudio counts its initialisations), and its
// device list is the one it found when it was first initialised.
// UI thread, except the stream callback, which runs on PortAudio's audio thread.

#include "mixer/output.h"

#include <memory>
#include <optional>
#include <vector>

namespace zt::mixer {

// One PortAudio initialisation, held for its lifetime. Throws Error when
// PortAudio cannot start.
class PortAudioLibrary {
public:
    PortAudioLibrary();
    ~PortAudioLibrary();
    PortAudioLibrary(const PortAudioLibrary &) = delete;
    PortAudioLibrary &operator=(const PortAudioLibrary &) = delete;
};

class PortAudioOutput final : public Output {
public:
    // An output on the device, or on the default output device when none.
    explicit PortAudioOutput(std::optional<int> deviceId);
    ~PortAudioOutput() override;

    void open(Renderer &renderer, const StreamFormat &format) override;
    void start() override;
    void close() noexcept override;

private:
    PortAudioLibrary _library;
    std::optional<int> _deviceId;
    void *_stream = nullptr;  // PaStream
    Renderer *_renderer = nullptr;
};

class PortAudioBackend final : public OutputBackend {
public:
    // Devices with output channels, in PortAudio's order.
    std::vector<OutputDevice> listDevices() override;
    std::unique_ptr<Output> createOutput(std::optional<int> deviceId) override;
};

}  // namespace zt::mixer
