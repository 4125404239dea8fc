#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace zentrik {

// Interval training of the free metronome.
class IntervalSettings {
public:
    struct Fields {
        // With steps on, the tempo changes at the end of each interval.
        std::chrono::microseconds interval;
        bool bpmStepEnabled;
        std::int64_t bpmStep;
        // Total playing time after which playback stops; none = no limit.
        std::optional<std::chrono::microseconds> maxDuration{};
        bool operator==(const Fields &) const = default;
    };

    explicit IntervalSettings(Fields fields) : _fields(fields) {}

    std::chrono::microseconds interval() const { return _fields.interval; }
    bool bpmStepEnabled() const { return _fields.bpmStepEnabled; }
    std::int64_t bpmStep() const { return _fields.bpmStep; }
    std::optional<std::chrono::microseconds> maxDuration() const { return _fields.maxDuration; }

    const Fields &fields() const { return _fields; }
    bool operator==(const IntervalSettings &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
