#pragma once

#include "core/audio/audio_device_service.h"
#include "core/audio/audio_engine.h"
#include "core/audio/soloud_client.h"

#include <memory>

namespace zentrik {

// The desktop's output devices, those of the audio library. A listed device
// takes over the running output in place (voices play on); the system
// default, or recovery from a failed switch, restarts the audio engine on the
// default device. UI thread only.
class SoLoudAudioDeviceService final : public IAudioDeviceService {
public:
    SoLoudAudioDeviceService(std::shared_ptr<SoLoudClient> client, IAudioEngine &engine);

    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override;
    QCoro::Task<std::optional<std::string>> selectDevice(std::optional<std::string> deviceId) override;

private:
    QCoro::Task<void> _switchToSystemDefault();
    QCoro::Task<void> _switchToSpecificDevice(std::string deviceId);
    std::optional<SoLoudPlaybackDevice> _findDeviceById(std::int64_t id);

    std::shared_ptr<SoLoudClient> _client;
    IAudioEngine &_engine;
    std::optional<std::string> _selectedDeviceId;
};

}  // namespace zentrik
