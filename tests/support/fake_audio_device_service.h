#pragma once

#include "core/playback/audio_device_service.h"
#include "support/operation_gate.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// An IAudioDeviceService over a set device list (the system default first,
// then the set devices). selectDevice records the id and answers the id in
// force afterwards: a listed id or none (the system default) is taken, an id
// that is not listed changes nothing. Both operations can
// be held or made to fail through gate("listDevices") and gate("selectDevice").
class FakeAudioDeviceService final : public IAudioDeviceService {
public:
    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override;
    QCoro::Task<std::optional<std::string>> selectDevice(std::optional<std::string> deviceId) override;

    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    // The devices after the system default.
    void setDevices(std::vector<AudioOutputDevice> devices) { _devices = std::move(devices); }
    const std::vector<std::optional<std::string>> &selectRequests() const { return _selectRequests; }
    const std::optional<std::string> &selected() const { return _selected; }

private:
    OperationGates _gates;
    std::vector<AudioOutputDevice> _devices;
    std::vector<std::optional<std::string>> _selectRequests;
    std::optional<std::string> _selected;
};

}  // namespace zentrik::testing
