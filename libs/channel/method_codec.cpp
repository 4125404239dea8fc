/*
 * Lays out calls and answers as consecutive standard-codec values in one buffer, with a leading
 * byte in answers that tells success from error. One Writer or Reader serves the whole message, so
 * fields must be read in the order they were written.
 */
#include "channel/method_codec.h"

namespace zt::channel {

namespace {

constexpr std::uint8_t successEnvelope = 0;
constexpr std::uint8_t errorEnvelope = 1;

std::string readString(detail::Reader &reader, const char *what) {
    Value value = reader.read();
    const auto *text = value.get<std::string>();
    if (!text) throw FormatError(std::string("The ") + what + " is not a string.");
    return *text;
}

}  // namespace

QByteArray MethodCodec::encodeMethodCall(const MethodCall &call) {
    detail::Writer writer;
    writer.write(Value(call.method));
    writer.write(call.arguments);
    return writer.take();
}

MethodCall MethodCodec::decodeMethodCall(const QByteArray &bytes) {
    detail::Reader reader(bytes);
    // Braced initialisers are evaluated left to right, so the name is read before the arguments.
    // Function arguments would give no such guarantee.
    MethodCall call{readString(reader, "method name"), reader.read()};
    reader.expectEnd();
    return call;
}

QByteArray MethodCodec::encodeSuccessEnvelope(const Value &value) {
    detail::Writer writer;
    writer.writeByte(successEnvelope);
    // The envelope byte counts towards the padding of doubles: a double here has its type byte at
    // 1, six zeros, and its bits from 8.
    writer.write(value);
    return writer.take();
}

QByteArray MethodCodec::encodeErrorEnvelope(const MethodError &error) {
    detail::Writer writer;
    writer.writeByte(errorEnvelope);
    writer.write(Value(error.code));
    // A missing message is still written, as null, so that the details keep their place.
    writer.write(error.message ? Value(*error.message) : Value());
    writer.write(error.details);
    return writer.take();
}

MethodResult MethodCodec::decodeEnvelope(const QByteArray &bytes) {
    detail::Reader reader(bytes);
    const std::uint8_t kind = reader.readByte();
    if (kind == successEnvelope) {
        Value value = reader.read();
        reader.expectEnd();
        return value;
    }
    if (kind != errorEnvelope) throw FormatError("Unknown envelope " + std::to_string(kind) + ".");
    MethodError error{readString(reader, "error code"), std::nullopt, Value()};
    Value message = reader.read();
    if (const auto *text = message.get<std::string>()) {
        error.message = *text;
    } else if (!message.isNull()) {
        throw FormatError("The error message is not a string.");
    }
    error.details = reader.read();
    reader.expectEnd();
    return error;
}

}  // namespace zt::channel
