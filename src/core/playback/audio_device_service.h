#pragma once

// The audio output devices that the settings screen lists and picks from. The
// first entry of a list is always the system default. The choice lives in the
// running service only: every start plays through the system default.
// UI thread only.

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// An output device: its id is the mixer output's integer id in decimal, none
// for the system default. Immutable.
struct AudioOutputDevice {
    std::optional<std::string> id;
    std::string name;
    bool isSystemDefault = false;

    // The entry that stands for whatever device the system plays on.
    static AudioOutputDevice systemDefault() { return {std::nullopt, "System Default", true}; }
    bool operator==(const AudioOutputDevice &) const = default;
};

class IAudioDeviceService {
public:
    virtual ~IAudioDeviceService() = default;
    // Never fails: at worst the system default alone.
    virtual QCoro::Task<std::vector<AudioOutputDevice>> listDevices() = 0;
    // The id the service now holds as selected (none: the system default).
    // Never fails.
    virtual QCoro::Task<std::optional<std::string>> selectDevice(std::optional<std::string> deviceId) = 0;
};

}  // namespace zentrik
