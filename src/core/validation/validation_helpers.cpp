/*
 * Holds the comparisons and the error wording behind the write validators' rules. Each check
 * returns at once for a good value and puts its own message together only when it is about to
 * throw.
 */
#include "core/validation/validation_helpers.h"

#include "core/domain/whitespace.h"
#include "core/errors.h"

#include <algorithm>
#include <vector>

namespace zentrik {

void ValidationHelpers::requireInRange(const std::string &name, std::int64_t value, std::int64_t minimum,
                                       std::int64_t maximum) {
    // Both limits are inclusive: with the tempo limits, 20 and 320 pass while 19 and 321 fail.
    if (value >= minimum && value <= maximum) return;
    throw InvalidArgumentError(
        value, name,
        name + " must be between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".");
}

void ValidationHelpers::requireMinimum(const std::string &name, std::int64_t value, std::int64_t minimum,
                                       std::optional<std::string> message) {
    // A message from the caller replaces the whole default sentence, so it has to state the limit
    // itself.
    if (value >= minimum) return;
    throw InvalidArgumentError(
        value, name,
        message ? std::move(*message)
                : name + " must be greater than or equal to " + std::to_string(minimum) + ".");
}

void ValidationHelpers::requireText(const std::string &name, std::optional<std::string_view> text,
                                    std::string message) {
    if (text && !isBlank(*text)) return;
    // Absent and blank text fail with the same message, but the error's value tells them apart:
    // null for absent text, the text itself for blank.
    throw InvalidArgumentError(text ? ErrorValue(*text) : ErrorValue::null(), name, std::move(message));
}

void ValidationHelpers::requireBeatUnit(std::int64_t value, const std::string &name) {
    // Membership in the list counts, not the range: 3 lies between 1 and 32 and still fails.
    if (std::find(allowedBeatUnits.begin(), allowedBeatUnits.end(), value) != allowedBeatUnits.end()) return;
    // The message is built from the same list as the check, so a changed list shows up in both.
    std::vector<std::string> units;
    for (const std::int64_t unit : allowedBeatUnits) units.push_back(std::to_string(unit));
    throw InvalidArgumentError(value, name, "Beat unit must be one of " + formatList(units) + ".");
}

}  // namespace zentrik
