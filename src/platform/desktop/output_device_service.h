#pragma once

#include "core/playback/audio_device_service.h"
#include "core/playback/audio_engine.h"
#include "core/playback/mixer_client.h"

#include <memory>

namespace zentrik {

// The desktop's output devices, those of the mixer's output backend. A listed device
// takes over the running output in place (voices play on); the system
// default, or recovery from a failed switch, restarts the audio engine on the
// default device. UI thread only.
class OutputDeviceService final : public IAudioDeviceService {
public:
    OutputDeviceService(std::shared_ptr<MixerClient> client, IAudioEngine &engine);

    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override;
    QCoro::Task<std::optional<std::string>> selectDevice(std::optional<std::string> deviceId) override;

private:
    QCoro::Task<void> _switchToSystemDefault();
    QCoro::Task<void> _switchToSpecificDevice(std::string deviceId);
    std::optional<zt::mixer::OutputDevice> _findDeviceById(std::int64_t id);

    std::shared_ptr<MixerClient> _client;
    IAudioEngine &_engine;
    std::optional<std::string> _selectedDeviceId;
};

}  // namespace zentrik
