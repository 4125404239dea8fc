#pragma once

// The song editor's shared field checks, used by every dialog: the whole-number
// check of number fields, the tempo text's check, the outcome of one
// validation, and the ids of new records.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrik {

// The text as a whole number: without surrounding white space, a decimal
// integer with an optional sign that fits 64 bits; none otherwise.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// The field's error, or none when it passes. The first failing rule wins:
// not a whole number (none counts as empty): "<label> must be a number";
// below the minimum: "<label> must be at least <minimum>"; above a given
// maximum: "<label> must be at most <maximum>".
std::optional<std::string> validateIntField(const std::optional<std::string> &value, std::string_view label,
                                            std::int64_t minimum,
                                            std::optional<std::int64_t> maximum = std::nullopt);

inline constexpr std::int64_t minimumBpm = 20;
inline constexpr std::int64_t maximumBpm = 320;

// The tempo the BPM text names when it is a whole number from 20 to 320.
std::optional<std::int64_t> bpmFromText(std::string_view text);
// The BPM text's error under the label "BPM".
std::optional<std::string> validateBpm(const std::optional<std::string> &text);

// Makes the ids of new records; injected so that tests can name them.
using RecordIdGenerator = std::function<std::string()>;
// A new random version-4 UUID as lower-case text without braces.
std::string newRandomRecordId();

// The outcome of validating every field of a form at once: the errors by
// field, shown under their fields until the next validation.
class FormValidation {
public:
    FormValidation &check(std::string field, std::optional<std::string> error) {
        if (error) _errors.emplace_back(std::move(field), std::move(*error));
        return *this;
    }
    bool isValid() const { return _errors.empty(); }
    // The field's error, or empty text.
    std::string errorOf(std::string_view field) const {
        for (const auto &[name, error] : _errors) {
            if (name == field) return error;
        }
        return {};
    }

private:
    std::vector<std::pair<std::string, std::string>> _errors;
};

}  // namespace zentrik
