#pragma once

#include "mixer/error.h"
#include "mixer/null_output.h"
#include "mixer/output.h"

#include <memory>
#include <optional>
#include <vector>

namespace zentrik::testing {

// Two devices, 3 (the default) and 7, each a hand-pumped null output that
// records into `recording` when one is given.
class NullOutputBackend final : public zt::mixer::OutputBackend {
public:
    std::vector<zt::mixer::OutputDevice> listDevices() override {
        if (failListing) throw zt::mixer::Error("Device enumeration failed");
        return {{3, "Built-in Output", true}, {7, "USB Interface", false}};
    }
    std::unique_ptr<zt::mixer::Output> createOutput(std::optional<int> deviceId) override {
        if (deviceId && *deviceId != 3 && *deviceId != 7)
            throw zt::mixer::Error("Unknown audio output device");
        if (deviceId ? refuseDevices : refuseDefault) throw zt::mixer::Error("Device unavailable");
        opened.push_back(deviceId);
        auto output =
            std::make_unique<zt::mixer::NullOutput>(zt::mixer::NullOutput::Pacing::Manual, recording);
        current = output.get();
        return output;
    }

    std::vector<std::optional<int>> opened;
    zt::mixer::NullOutput *current = nullptr;
    zt::mixer::Recording *recording = nullptr;
    bool failListing = false;
    bool refuseDevices = false;  // a listed device refuses to open
    bool refuseDefault = false;
};

}  // namespace zentrik::testing
