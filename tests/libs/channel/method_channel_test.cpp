// Method calls through the messenger: queued delivery, answers, errors and
// channels without a handler.

#include "channel/method_channel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace zt::channel {
namespace {

InvokeResult call(MethodChannel &channel, const std::string &method) {
    // The callback writes here through a reference, so the function must not return before the
    // answer has come; the loop below runs the event loop until then.
    std::optional<InvokeResult> result;
    channel.invokeMethod(method, Value(), [&](const InvokeResult &answer) { result = answer; });
    // Nothing is delivered inside the call.
    EXPECT_FALSE(result.has_value());
    while (!result) QCoreApplication::processEvents();
    return *result;
}

TEST(MethodChannelTest, AnswersValuesErrorsAndNotImplemented) {
    BinaryMessenger messenger;
    MethodChannel host(messenger, "test/lifecycle");
    // The channel exists, but nobody has set a handler for its name yet.
    EXPECT_EQ(call(host, "ping"), InvokeResult(NotImplemented{}));

    // A second channel object with the same name and messenger: calls made through host reach the
    // handler set through app, so handlers belong to the name, not to the object.
    MethodChannel app(messenger, "test/lifecycle");
    app.setMethodCallHandler([](MethodCall call) -> QCoro::Task<Value> {
        // The exception becomes an error answer with the code "error", its text as message and
        // null details.
        if (call.method == "fail") throw std::runtime_error("no way");
        co_return Value(call.method);
    });
    EXPECT_EQ(call(host, "ping"), InvokeResult(Value("ping")));
    EXPECT_EQ(call(host, "fail"), InvokeResult(MethodError{"error", "no way", Value()}));

    // An empty handler takes the registration back, and the channel answers as it did at first.
    app.setMethodCallHandler({});
    EXPECT_EQ(call(host, "ping"), InvokeResult(NotImplemented{}));
}

TEST(MethodChannelTest, UndecodableCallsAndAnswersBecomeErrors) {
    BinaryMessenger messenger;
    MethodChannel app(messenger, "test/raw");
    app.setMethodCallHandler([](MethodCall) -> QCoro::Task<Value> { co_return Value(); });
    std::optional<QByteArray> answer;
    // Sent past MethodChannel, which would encode a proper call. The byte 0x63 is 99, a type the
    // codec does not know; the handler would have answered with success, so the error shows that
    // decoding failed first.
    messenger.send("test/raw", QByteArray("\x63", 1),
                   [&](std::optional<QByteArray> bytes) { answer = bytes; });
    while (!answer) QCoreApplication::processEvents();
    const auto decoded = MethodCodec::decodeEnvelope(*answer);
    ASSERT_TRUE(std::holds_alternative<MethodError>(decoded));
    EXPECT_EQ(std::get<MethodError>(decoded).code, "bad-call");

    // Here the answer is the broken side: 5 is neither a success nor an error envelope, so the
    // caller's own channel has to make up the error.
    messenger.setMessageHandler("test/garbage", [](const QByteArray &, BinaryMessenger::Reply reply) {
        reply(QByteArray("\x05", 1));
    });
    MethodChannel garbage(messenger, "test/garbage");
    const auto result = call(garbage, "x");
    ASSERT_TRUE(std::holds_alternative<MethodError>(result));
    EXPECT_EQ(std::get<MethodError>(result).code, "bad-answer");
}

}  // namespace
}  // namespace zt::channel
