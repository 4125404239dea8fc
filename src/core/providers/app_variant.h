#pragma once

#include "core/domain/enum_names.h"

#include <cstdint>

namespace zentrik {

// Which platform's implementations the container wires. The entry always
// selects desktop; the mobile wiring is kept buildable.
enum class AppVariant : std::uint8_t { mobile, desktop };

template <>
struct EnumNames<AppVariant> {
    static constexpr std::string_view typeName = "AppVariant";
    static constexpr std::array<std::string_view, 2> names{"mobile", "desktop"};
};

// Every variant after mobile takes the desktop branch.
constexpr bool isDesktop(AppVariant variant) {
    return variant != AppVariant::mobile;
}

}  // namespace zentrik
