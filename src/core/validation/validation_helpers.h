#pragma once

// The checks the write validators share. Each returns when the value passes
// and otherwise raises InvalidArgumentError(value, field name, message).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik {

class ValidationHelpers {
public:
    static constexpr std::int64_t minBpm = 20;
    static constexpr std::int64_t maxBpm = 320;
    static constexpr std::int64_t minBeatsPerBar = 1;
    static constexpr std::int64_t maxBeatsPerBar = 32;
    static constexpr std::int64_t minVolumePercent = 0;
    static constexpr std::int64_t maxVolumePercent = 100;
    static constexpr std::array<std::int64_t, 6> allowedBeatUnits{1, 2, 4, 8, 16, 32};

    // "<name> must be between <minimum> and <maximum>."
    static void requireInRange(const std::string &name, std::int64_t value, std::int64_t minimum,
                               std::int64_t maximum);

    // The given message, or "<name> must be greater than or equal to <minimum>."
    static void requireMinimum(const std::string &name, std::int64_t value, std::int64_t minimum,
                               std::optional<std::string> message = std::nullopt);

    // Fails when the text is absent, or empty after trimming Unicode white space.
    static void requireText(const std::string &name, std::optional<std::string_view> text,
                            std::string message);

    // "Beat unit must be one of [1, 2, 4, 8, 16, 32]."
    static void requireBeatUnit(std::int64_t value, const std::string &name);
};

}  // namespace zentrik
