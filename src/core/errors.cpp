/*
 * Builds the texts of the error kinds and formats the values they carry. Each constructor hands
 * the base class both the bare message and the finished text, so what() only returns a stored
 * string. Values become text when the ErrorValue is made, so an error keeps no reference to the
 * value it reports.
 */
#include "core/errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zentrik {
namespace {

// Puts the value in double quotes and escapes quotes, backslashes and control characters, so it
// stays on one line. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: UTF-8 bytes would be negative there and
                // pass for control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    std::array<char, 8> escaped{};
                    std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(c));
                    out += escaped.data();
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Leaves out the parts that are absent. Value 0, name "bpm" and message "must be positive" give
// "Invalid argument (bpm): must be positive: 0".
std::string invalidArgumentText(const std::optional<std::string> &valueText,
                                const std::optional<std::string> &name, const std::string &message) {
    std::string text = "Invalid argument";
    if (name) text += " (" + *name + ")";
    text += ": " + message;
    if (valueText) text += ": " + *valueText;
    return text;
}

}  // namespace

Error::Error(std::string message, std::string text) : _message(std::move(message)), _text(std::move(text)) {}

ErrorValue::ErrorValue(std::int64_t value) : _text(std::to_string(value)) {}
ErrorValue::ErrorValue(double value) : _text(formatDouble(value)) {}
ErrorValue::ErrorValue(bool value) : _text(value ? "true" : "false") {}
ErrorValue::ErrorValue(std::string_view value) : _text(quoted(value)) {}
ErrorValue ErrorValue::null() {
    return ErrorValue(Verbatim{}, "null");
}
ErrorValue ErrorValue::verbatim(std::string text) {
    return ErrorValue(Verbatim{}, std::move(text));
}

// The base is initialised before the members, so name may be moved only in the last initialiser;
// moving it earlier would lose it from the text.
InvalidArgumentError::InvalidArgumentError(std::optional<ErrorValue> value, std::optional<std::string> name,
                                           std::string message)
    : Error(message, invalidArgumentText(value ? std::optional(value->text()) : std::nullopt, name, message)),
      _valueText(value ? std::optional(value->text()) : std::nullopt),
      _name(std::move(name)) {}

InvalidArgumentError::InvalidArgumentError(std::string message)
    : InvalidArgumentError(std::nullopt, std::nullopt, std::move(message)) {}

// The message is copied, not moved, because the second argument reads it too and argument order is
// unspecified.
StateError::StateError(std::string message) : Error(message, "Bad state: " + message) {}
FormatError::FormatError(std::string message) : Error(message, "Format error: " + message) {}
UnsupportedError::UnsupportedError(std::string message)
    : Error(message, "Unsupported operation: " + message) {}
UnimplementedError::UnimplementedError(std::string message) : Error(message, "Not implemented: " + message) {}

std::string errorText(const std::exception &error) {
    return error.what();
}

// An exception_ptr can be inspected only by rethrowing it. A null pointer is answered first, since
// rethrowing null is undefined, and a thrown object that is not a std::exception gets a fixed
// text.
std::string errorText(const std::exception_ptr &error) {
    if (!error) return "null";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string formatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Below 1e21 an integral value has at most 21 digits, so with sign, ".0" and terminator it
    // fits the 32 bytes. From 1e21 on, to_chars may use an exponent.
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        std::array<char, 32> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%.1f", value);
        return buffer.data();
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer.data(), result.ptr);
}

// Items are joined as they are, without quoting; an empty list gives "[]".
std::string formatList(const std::vector<std::string> &items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += items[i];
    }
    out += "]";
    return out;
}

}  // namespace zentrik
