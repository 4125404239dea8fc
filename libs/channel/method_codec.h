#pragma once

#include "channel/standard_codec.h"
#include "channel/value.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <variant>

namespace zt::channel {

struct MethodCall {
    std::string method;
    Value arguments;
    bool operator==(const MethodCall &) const = default;
};

// The answer of a handler that failed.
struct MethodError {
    std::string code;
    std::optional<std::string> message;
    Value details;
    bool operator==(const MethodError &) const = default;
};

// A call's answer: its value or its error.
using MethodResult = std::variant<Value, MethodError>;

// Method calls and their answers over the standard codec. A call is the
// method name and then the arguments; a success envelope is a 0 byte and
// then the value; an error envelope is a 1 byte, then the code, the message
// (string or null) and the details. Decoding raises FormatError for anything
// else, including bytes left over.
class MethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static MethodCall decodeMethodCall(const QByteArray &bytes);
    static QByteArray encodeSuccessEnvelope(const Value &value);
    static QByteArray encodeErrorEnvelope(const MethodError &error);
    static MethodResult decodeEnvelope(const QByteArray &bytes);
};

}  // namespace zt::channel
