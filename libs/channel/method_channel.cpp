/*
 * Turns method calls into messages and back for both ends of a channel. The calling end encodes
 * the name and arguments, then maps the answer's bytes to a value, a MethodError or
 * NotImplemented. The answering end decodes the call, runs the handler as a coroutine nobody
 * awaits and replies with one envelope for its value or failure.
 */
#include "channel/method_channel.h"

#include "async/unawaited.h"

namespace zt::channel {

namespace {

MethodError errorOf(std::string code, const std::exception &error) {
    return {std::move(code), error.what(), {}};
}

// Runs the handler and answers with its value or its failure.
QCoro::Task<void> answer(MethodChannel::Handler handler, MethodCall call, BinaryMessenger::Reply reply) {
    QByteArray envelope;
    try {
        const Value value = co_await handler(std::move(call));
        envelope = MethodCodec::encodeSuccessEnvelope(value);
    } catch (const std::exception &error) {
        envelope = MethodCodec::encodeErrorEnvelope(errorOf("error", error));
    } catch (...) {
        envelope = MethodCodec::encodeErrorEnvelope({"error", std::nullopt, {}});
    }
    reply(std::move(envelope));
}

}  // namespace

void MethodChannel::invokeMethod(const std::string &method, const Value &arguments, ResultCallback onResult) {
    _messenger.send(_name, MethodCodec::encodeMethodCall({method, arguments}),
                    [onResult = std::move(onResult)](std::optional<QByteArray> bytes) {
                        if (!onResult) return;
                        // No bytes means that the channel had no handler, or that its handler
                        // threw before answering.
                        if (!bytes) {
                            onResult(NotImplemented{});
                            return;
                        }
                        InvokeResult result;
                        try {
                            result = std::visit([](auto decoded) -> InvokeResult { return decoded; },
                                                MethodCodec::decodeEnvelope(*bytes));
                        } catch (const FormatError &error) {
                            result = errorOf("bad-answer", error);
                        }
                        // Called outside the try, so that a FormatError thrown by the callback
                        // itself isn't taken for a bad answer.
                        onResult(result);
                    });
}

void MethodChannel::setMethodCallHandler(Handler handler) {
    if (!handler) {
        _messenger.setMessageHandler(_name, {});
        return;
    }
    _messenger.setMessageHandler(
        _name, [handler = std::move(handler)](const QByteArray &message, BinaryMessenger::Reply reply) {
            MethodCall call;
            try {
                call = MethodCodec::decodeMethodCall(message);
            } catch (const FormatError &error) {
                reply(MethodCodec::encodeErrorEnvelope(errorOf("bad-call", error)));
                return;
            }
            // The coroutine gets its own copy of the handler, so a call that is suspended goes on
            // even if the channel's handler is replaced meanwhile.
            async::unawaited(answer(handler, std::move(call), std::move(reply)));
        });
}

}  // namespace zt::channel
