#pragma once

#include "core/domain/enum_names.h"

#include <cstdint>
#include <string>

namespace zentrik {

// Pulses per beat, `one` (plain beats) to `eight`.
enum class Subdivision : std::uint8_t { one, two, three, four, five, six, seven, eight };

template <>
struct EnumNames<Subdivision> {
    static constexpr std::string_view typeName = "Subdivision";
    static constexpr std::array<std::string_view, 8> names{"one",  "two", "three", "four",
                                                           "five", "six", "seven", "eight"};
};

// Pulses per beat: 1 for `one` up to 8 for `eight`.
constexpr std::int64_t pulseCount(Subdivision subdivision) {
    return static_cast<std::int64_t>(subdivision) + 1;
}

// The pickers' label: "Off" for plain beats, else "+" and the extra pulses per beat.
std::string displayLabel(Subdivision subdivision);

}  // namespace zentrik
