#pragma once

#include "core/playback/audio_device_service.h"

namespace zentrik {

// For platforms whose output cannot be chosen: the system default alone.
class StubAudioDeviceService final : public IAudioDeviceService {
public:
    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override {
        co_return std::vector{AudioOutputDevice::systemDefault()};
    }
    QCoro::Task<std::optional<std::string>> selectDevice(std::optional<std::string>) override {
        co_return std::nullopt;
    }
};

}  // namespace zentrik
