/*
 * Builds the label text for a subdivision.
 */
#include "core/domain/subdivision.h"

namespace zentrik {

std::string displayLabel(Subdivision subdivision) {
    if (subdivision == Subdivision::one) return "Off";
    // The enumerator's value is already the extra pulses: three has value 2 and gives "+2".
    return "+" + std::to_string(static_cast<int>(subdivision));
}

}  // namespace zentrik
