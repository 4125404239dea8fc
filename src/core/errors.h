#pragma once

// The error kinds every layer of Zentrik raises, and errorText, the one way an
// error is shown in a message or a log line.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// Base of the error kinds: message() is the error's message alone, what() the
// error's text as errorText gives it.
class Error : public std::exception {
public:
    const std::string &message() const noexcept { return _message; }
    const char *what() const noexcept override { return _text.c_str(); }

protected:
    Error(std::string message, std::string text);

private:
    std::string _message;
    std::string _text;
};

// The text form of a value carried by an InvalidArgumentError.
class ErrorValue {
public:
    ErrorValue(std::int64_t value);
    ErrorValue(int value) : ErrorValue(static_cast<std::int64_t>(value)) {}
    ErrorValue(double value);
    ErrorValue(bool value);
    ErrorValue(std::string_view value);  // shown quoted, as a string literal
    ErrorValue(const char *value) : ErrorValue(std::string_view(value)) {}
    ErrorValue(const std::string &value) : ErrorValue(std::string_view(value)) {}
    static ErrorValue null();
    // A value shown as given, for lists and records.
    static ErrorValue verbatim(std::string text);

    const std::string &text() const noexcept { return _text; }

private:
    struct Verbatim {};
    ErrorValue(Verbatim, std::string text) : _text(std::move(text)) {}
    std::string _text;
};

// A value outside its range or set, a blank name, a bad index.
class InvalidArgumentError : public Error {
public:
    InvalidArgumentError(std::optional<ErrorValue> value, std::optional<std::string> name,
                         std::string message);
    // Message only: no value, no name.
    explicit InvalidArgumentError(std::string message);

    const std::optional<std::string> &valueText() const noexcept { return _valueText; }
    const std::optional<std::string> &name() const noexcept { return _name; }

private:
    std::optional<std::string> _valueText;
    std::optional<std::string> _name;
};

// An operation that is not allowed in the current state ("Song not found: …").
class StateError : public Error {
public:
    explicit StateError(std::string message);
};

// Malformed stored or imported data.
class FormatError : public Error {
public:
    explicit FormatError(std::string message);
};

class UnsupportedError : public Error {
public:
    explicit UnsupportedError(std::string message);
};

class UnimplementedError : public Error {
public:
    explicit UnimplementedError(std::string message);
};

// The error's text: "Invalid argument (name): message: value", "Bad state: …",
// "Format error: …", "Unsupported operation: …", "Not implemented: …", or what()
// of any other exception.
std::string errorText(const std::exception &error);
std::string errorText(const std::exception_ptr &error);

// The text of a floating-point number the way Zentrik prints numbers: integral
// values keep one decimal ("120.0"), others the shortest exact form.
std::string formatDouble(double value);

// The text of a list of values: "[1, 2, 3]".
std::string formatList(const std::vector<std::string> &items);

}  // namespace zentrik
