/*
 * Lists the output devices and switches between them through the device service. Both coroutines
 * wait for the service, store its answer if the section still exists and emit stateChanged, after
 * which state() builds a new snapshot from the members. The selected position is worked out on
 * each read, so the list and the selection may change independently.
 */
#include "features/settings/audio_device_section.h"

#include "async/unawaited.h"

#include <QPointer>

#include <algorithm>

namespace zentrik {

int selectedDeviceIndex(const std::vector<AudioOutputDevice> &devices,
                        const std::optional<std::string> &selectedId) {
    // With ids a, b and c, selecting c gives 2; an id that is not listed gives 0.
    const auto found = std::ranges::find_if(
        devices, [&](const AudioOutputDevice &device) { return device.id == selectedId; });
    return found == devices.end() ? 0 : static_cast<int>(found - devices.begin());
}

AudioDeviceSection::AudioDeviceSection(IAudioDeviceService &service, QObject *parent)
    : QObject(parent), _service(service), _selectedId(service.selectedDeviceId()) {
    refresh();
}

AudioDeviceSectionState AudioDeviceSection::state() const {
    AudioDeviceSectionState state;
    for (const AudioOutputDevice &device : _devices)
        state.deviceNames.append(QString::fromStdString(device.name));
    state.selectedIndex = selectedDeviceIndex(_devices, _selectedId);
    state.loading = _loading;
    return state;
}

QCoro::Task<void> AudioDeviceSection::loadDevices() {
    _loading = true;
    emit stateChanged();
    // The section may close while the service answers.
    const QPointer<AudioDeviceSection> self(this);
    std::vector<AudioOutputDevice> devices = co_await _service.listDevices();
    if (!self) co_return;
    _devices = std::move(devices);
    _loading = false;
    emit stateChanged();
}

QCoro::Task<void> AudioDeviceSection::selectDevice(std::optional<std::string> deviceId) {
    const QPointer<AudioDeviceSection> self(this);
    std::optional<std::string> selected = co_await _service.selectDevice(std::move(deviceId));
    if (!self) co_return;
    // The service's answer is kept rather than the requested id, so the view shows what the
    // service reports.
    _selectedId = std::move(selected);
    emit stateChanged();
}

void AudioDeviceSection::refresh() {
    zt::async::unawaited(loadDevices());
}

void AudioDeviceSection::select(int index) {
    if (index < 0 || index >= static_cast<int>(_devices.size())) return;
    // The id is passed by value, so a refresh may replace the list during the switch.
    zt::async::unawaited(selectDevice(_devices[static_cast<std::size_t>(index)].id));
}

}  // namespace zentrik
