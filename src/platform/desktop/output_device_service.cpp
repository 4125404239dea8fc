/*
 * Lists the mixer's playback devices behind a fixed system default entry and moves the output to
 * the chosen one. A device goes by its numeric id as text, which is parsed back and looked up in a
 * fresh listing before the mixer changes to it. No id means that the engine is disposed and
 * initialized again, which is also the way back when a switch throws. The selection is kept
 * between calls and returned to the caller.
 */
#include "platform/desktop/output_device_service.h"

#include "core/errors.h"
#include "log/logger.h"

#include <charconv>

namespace zentrik {
namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("OutputDeviceService");
    return instance;
}

// A decimal integer (optionally signed) and nothing else.
std::optional<std::int64_t> parseDeviceId(const std::string &text) {
    const char *begin = text.data();
    const char *end = begin + text.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+7"
    // gives 7.
    if (begin != end && *begin == '+') ++begin;
    std::int64_t value = 0;
    const auto [stopped, error] = std::from_chars(begin, end, value);
    // Text after the digits leaves stopped short of end, so "12a" gives nothing, as do an empty
    // string and a number too large for 64 bits.
    if (error != std::errc() || stopped != end || begin == end) return std::nullopt;
    return value;
}

}  // namespace

OutputDeviceService::OutputDeviceService(std::shared_ptr<MixerClient> client, IAudioEngine &engine)
    : _client(std::move(client)), _engine(engine) {}

QCoro::Task<std::vector<AudioOutputDevice>> OutputDeviceService::listDevices() {
    std::vector<AudioOutputDevice> devices{AudioOutputDevice::systemDefault()};
    try {
        // The backend's own default flag is not used: the system default has its own entry.
        for (const auto &device : _client->listPlaybackDevices())
            devices.push_back({std::to_string(device.id), device.name, false});
    } catch (...) {
        logger().warning("Failed to list playback devices.", errorText(std::current_exception()));
        // Drops entries added before the failure, leaving the system default.
        devices.resize(1);
    }
    co_return devices;
}

QCoro::Task<std::optional<std::string>> OutputDeviceService::selectDevice(
    std::optional<std::string> deviceId) {
    // co_await is not allowed inside a catch block, so the exception is kept here and the recovery
    // runs after it.
    std::exception_ptr failure;
    try {
        if (deviceId) {
            co_await _switchToSpecificDevice(*deviceId);
        } else {
            co_await _switchToSystemDefault();
        }
        _selectedDeviceId = deviceId;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return std::optional<std::string>(_selectedDeviceId);

    logger().severe("Failed to switch audio device.", errorText(failure));
    // Back to the default device; when even that fails, the selection stays as it was.
    bool restarted = false;
    try {
        co_await _engine.dispose();
        co_await _engine.initialize();
        restarted = true;
    } catch (...) {
    }
    if (restarted) _selectedDeviceId.reset();
    co_return std::optional<std::string>(_selectedDeviceId);
}

QCoro::Task<void> OutputDeviceService::_switchToSystemDefault() {
    logger().info("Switching to System Default via engine reinit.");
    co_await _engine.dispose();
    co_await _engine.initialize();
    logger().info("Engine reinitialized on OS default device.");
}

QCoro::Task<void> OutputDeviceService::_switchToSpecificDevice(std::string deviceId) {
    const auto id = parseDeviceId(deviceId);
    if (!id) {
        logger().warning("Invalid device ID: " + deviceId);
        co_return;
    }
    const auto device = _findDeviceById(*id);
    if (!device) {
        logger().warning("Device with ID " + deviceId + " not found.");
        co_return;
    }
    logger().info("Switching audio output to: " + device->name + " (ID: " + std::to_string(device->id) + ")");
    // An exception from here reaches selectDevice, which then restarts the engine on the default
    // device.
    _client->changeDevice(*device);
    logger().info("Audio output switched to: " + device->name + ".");
}

std::optional<zt::mixer::OutputDevice> OutputDeviceService::_findDeviceById(std::int64_t id) {
    // Asks for the list again, so a device that has gone since listDevices gives nothing.
    for (const auto &device : _client->listPlaybackDevices())
        if (device.id == id) return device;
    return std::nullopt;
}

}  // namespace zentrik
