#pragma once

#include "core/playback/audio_device_service.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// What the Audio Device section shows: the device names (the system default
// first), the one in force, and whether the list is being read.
class AudioDeviceSectionState {
    Q_GADGET
    QML_VALUE_TYPE(audioDeviceSectionState)
    Q_PROPERTY(QStringList deviceNames MEMBER deviceNames CONSTANT)
    Q_PROPERTY(int selectedIndex MEMBER selectedIndex CONSTANT)
    Q_PROPERTY(bool loading MEMBER loading CONSTANT)

public:
    QStringList deviceNames;
    int selectedIndex = 0;
    bool loading = true;
};

// The body of the Audio Device section while it is expanded: lists the
// output devices and switches between them. The choice lives in the
// service only. Made when the section opens and destroyed when it closes: a
// listing or switch that ends afterwards is dropped. UI thread only.
class AudioDeviceSection final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen.")
    Q_PROPERTY(zentrik::AudioDeviceSectionState state READ state NOTIFY stateChanged)

public:
    // Starts with the service's current selection and reads the list.
    AudioDeviceSection(IAudioDeviceService &service, QObject *parent = nullptr);

    AudioDeviceSectionState state() const;
    const std::vector<AudioOutputDevice> &devices() const { return _devices; }

    QCoro::Task<void> loadDevices();
    QCoro::Task<void> selectDevice(std::optional<std::string> deviceId);

    // "Refresh devices".
    Q_INVOKABLE void refresh();
    // Chooses the listed device at `index`.
    Q_INVOKABLE void select(int index);

signals:
    void stateChanged();

private:
    IAudioDeviceService &_service;
    std::vector<AudioOutputDevice> _devices;
    // None: the system default.
    std::optional<std::string> _selectedId;
    bool _loading = true;
};

// The position of the device with `selectedId` (none: the system default),
// or 0 when none matches.
int selectedDeviceIndex(const std::vector<AudioOutputDevice> &devices,
                        const std::optional<std::string> &selectedId);

}  // namespace zentrik
