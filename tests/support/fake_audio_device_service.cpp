/*
 * Answers device queries from a list the test sets, and remembers which device was chosen. Each
 * operation passes its gate before it reads the devices, so a change made while it is held shows
 * in the answer.
 */
#include "support/fake_audio_device_service.h"

#include <algorithm>

namespace zentrik::testing {

QCoro::Task<std::vector<AudioOutputDevice>> FakeAudioDeviceService::listDevices() {
    co_await gate("listDevices").enter();
    std::vector devices{AudioOutputDevice::systemDefault()};
    devices.insert(devices.end(), _devices.begin(), _devices.end());
    co_return devices;
}

QCoro::Task<std::optional<std::string>> FakeAudioDeviceService::selectDevice(
    std::optional<std::string> deviceId) {
    // Recorded ahead of the gate, so a held or failing request is still listed.
    _selectRequests.push_back(deviceId);
    co_await gate("selectDevice").enter();
    const bool listed =
        std::ranges::any_of(_devices, [&](const auto &device) { return device.id == deviceId; });
    // An id that is not listed changes nothing.
    if (!deviceId || listed) _selected = deviceId;
    co_return _selected;
}

}  // namespace zentrik::testing
