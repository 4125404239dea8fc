/*
 * Defines the click kits and the names they are stored under; names must follow the enumerators'
 * order, since lookups cast a position in it to the value.
 */
#pragma once

#include "core/domain/enum_names.h"

#include <cstdint>

namespace zentrik {

// The six click kits.
enum class ClickSoundSet : std::uint8_t { tock, blip, drumKit, hype, metalKit, mightyKit };

template <>
struct EnumNames<ClickSoundSet> {
    static constexpr std::string_view typeName = "ClickSoundSet";
    static constexpr std::array<std::string_view, 6> names{"tock", "blip",     "drumKit",
                                                           "hype", "metalKit", "mightyKit"};
};

}  // namespace zentrik
