#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrik {

// The outcome of validating every field of a form at once: the errors by
// field, shown under their fields until the next validation.
class FormValidation {
public:
    // Records the field's error, if it has one.
    FormValidation &check(std::string field, std::optional<std::string> error) {
        if (error) _errors.emplace_back(std::move(field), std::move(*error));
        return *this;
    }
    bool isValid() const { return _errors.empty(); }
    // The fields that have an error, in order of checking.
    std::vector<std::string> fields() const {
        std::vector<std::string> names;
        for (const auto &[name, error] : _errors) names.push_back(name);
        return names;
    }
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
