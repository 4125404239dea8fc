// The standard and method codecs: round trips, the exact bytes of a few
// values, and bad bytes that must fail as format errors.

#include "channel/method_codec.h"
#include "channel/standard_codec.h"

#include <gtest/gtest.h>

#include <limits>

namespace zt::channel {
namespace {

// Takes ints so that bytes above 127, such as 0xF0, can stand in a braced list without a narrowing
// error; the cast keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values) result.append(static_cast<char>(value));
    return result;
}

TEST(StandardCodecTest, ValuesRoundTrip) {
    // The long strings reach the wider size forms: 300 does not fit in one byte, and 70000 does
    // not fit in two. Null also appears as a map key, and empty lists and maps appear nested.
    const std::vector<Value> values{
        Value(),
        Value(true),
        Value(false),
        Value(std::int32_t{-7}),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(3.25),
        Value(""),
        Value("Grüße"),
        Value(std::string(300, 'x')),
        Value(std::string(70000, 'y')),
        Value(Value::List{Value(1.5), Value("a"), Value(Value::List{})}),
        Value(Value::Map{{Value("key"), Value(std::int32_t{1})}, {Value(), Value(Value::Map{})}}),
    };
    for (const auto &value : values) {
        EXPECT_EQ(StandardCodec::decode(StandardCodec::encode(value)), value);
    }
}

// A round trip cannot notice a mistake that encoder and decoder share, so the bytes themselves are
// pinned here. In the list case the tags and count take three bytes (12, 1, 6), five zeros pad up
// to offset 8, and the double 1.0 follows with its low byte first.
TEST(StandardCodecTest, EncodesTheStandardBytes) {
    EXPECT_EQ(StandardCodec::encode(Value()), bytes({0}));
    // A type byte, then the four bytes of the number, lowest first.
    EXPECT_EQ(StandardCodec::encode(Value(std::int32_t{1})), bytes({3, 1, 0, 0, 0}));
    EXPECT_EQ(StandardCodec::encode(Value("hi")), bytes({7, 2, 'h', 'i'}));
    // A double inside a list is aligned to 8 bytes from the message's start.
    EXPECT_EQ(StandardCodec::encode(Value(Value::List{Value(1.0)})),
              bytes({12, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(StandardCodecTest, BadBytesAreFormatErrors) {
    // Several cases claim more than they hold: a string of 5 with one byte left, or a list of 200
    // with one item. The opposite is refused too: a complete null followed by a spare byte.
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"empty", QByteArray()},
        {"unknown type", bytes({99})},
        {"truncated int32", bytes({3, 1, 0})},
        {"truncated int64", bytes({4, 1, 0, 0, 0})},
        {"truncated double padding", bytes({6, 0, 0})},
        {"string longer than the message", bytes({7, 5, 'a'})},
        {"truncated two-byte size", bytes({7, 254, 1})},
        {"four-byte size beyond the message", bytes({7, 255, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"list longer than the message", bytes({12, 200, 0})},
        {"map without its value", bytes({13, 1, 0})},
        {"bytes after the value", bytes({0, 0})},
        {"typed data lists are not supported", bytes({8, 0})},
    };
    for (const auto &[name, input] : cases) {
        EXPECT_THROW(StandardCodec::decode(input), FormatError) << name;
    }
    QByteArray deep;
    // Each pair opens a list of one item, so this is a null inside 100 lists. Apart from its depth
    // the message is well formed, so only a limit on nesting can refuse it.
    for (int i = 0; i < 100; ++i) deep.append(bytes({12, 1}));
    deep.append(bytes({0}));
    EXPECT_THROW(StandardCodec::decode(deep), FormatError) << "nested too deeply";
}

TEST(MethodCodecTest, CallsAndEnvelopesRoundTrip) {
    const MethodCall call{"shutdown", Value()};
    EXPECT_EQ(MethodCodec::decodeMethodCall(MethodCodec::encodeMethodCall(call)), call);
    EXPECT_EQ(MethodCodec::decodeEnvelope(MethodCodec::encodeSuccessEnvelope(Value())),
              MethodResult(Value()));
    const MethodError error{"error", "went wrong", Value(std::int32_t{3})};
    EXPECT_EQ(MethodCodec::decodeEnvelope(MethodCodec::encodeErrorEnvelope(error)), MethodResult(error));
    // An absent message must come back as absent, not as an empty string.
    const MethodError bare{"error", std::nullopt, Value()};
    EXPECT_EQ(MethodCodec::decodeEnvelope(MethodCodec::encodeErrorEnvelope(bare)), MethodResult(bare));
}

TEST(MethodCodecTest, BadCallsAndEnvelopesAreFormatErrors) {
    // A well-formed number followed by null: each value decodes, but a call must begin with a
    // string.
    EXPECT_THROW(MethodCodec::decodeMethodCall(bytes({3, 1, 0, 0, 0, 0})), FormatError)
        << "name not a string";
    EXPECT_THROW(MethodCodec::decodeMethodCall(bytes({7, 1, 'a'})), FormatError) << "no arguments";
    EXPECT_THROW(MethodCodec::decodeEnvelope(QByteArray()), FormatError) << "empty";
    // The first byte tells success (0) from error (1); no other value is accepted.
    EXPECT_THROW(MethodCodec::decodeEnvelope(bytes({2, 0})), FormatError) << "unknown envelope";
    EXPECT_THROW(MethodCodec::decodeEnvelope(bytes({1, 0, 0, 0})), FormatError) << "code not a string";
    // An error envelope holds code, message and details in this order; the code "e" is good here,
    // so the refusal is due to the message.
    EXPECT_THROW(MethodCodec::decodeEnvelope(bytes({1, 7, 1, 'e', 1, 0})), FormatError) << "message a bool";
    EXPECT_THROW(MethodCodec::decodeEnvelope(bytes({0, 0, 0})), FormatError) << "bytes after the value";
}

}  // namespace
}  // namespace zt::channel
