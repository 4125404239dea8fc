#pragma once

#include "core/domain/enum_names.h"

#include <cstdint>

namespace zentrik {

// The four samples of a click sound set. Never stored; its text form
// ("ClickSoundVariant.accentLow") appears in the audio engine's messages.
enum class ClickSoundVariant : std::uint8_t { accentHigh, accentLow, normal, subdivision };

template <>
struct EnumNames<ClickSoundVariant> {
    static constexpr std::string_view typeName = "ClickSoundVariant";
    static constexpr std::array<std::string_view, 4> names{"accentHigh", "accentLow", "normal",
                                                           "subdivision"};
};

// The member of a per-variant record (one with the fields accentHigh,
// accentLow, normal and subdivision) that belongs to the variant.
template <typename Record>
auto &memberFor(Record &record, ClickSoundVariant variant) {
    switch (variant) {
        case ClickSoundVariant::accentHigh:
            return record.accentHigh;
        case ClickSoundVariant::accentLow:
            return record.accentLow;
        case ClickSoundVariant::normal:
            return record.normal;
        case ClickSoundVariant::subdivision:
            break;
    }
    return record.subdivision;
}

}  // namespace zentrik
