#pragma once

#include "core/domain/enum_names.h"

#include <cstdint>

namespace zentrik {

// How a beat's first pulse sounds: the accented sample, the normal one, the
// low one, or nothing.
enum class AccentLevel : std::uint8_t { high, normal, low, mute };

template <>
struct EnumNames<AccentLevel> {
    static constexpr std::string_view typeName = "AccentLevel";
    static constexpr std::array<std::string_view, 4> names{"high", "normal", "low", "mute"};
};

}  // namespace zentrik
