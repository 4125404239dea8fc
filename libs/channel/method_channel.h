#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_codec.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <string>
#include <variant>

namespace zt::channel {

// The other side has no handler for the channel.
struct NotImplemented {
    bool operator==(const NotImplemented &) const = default;
};

// What a call comes back with.
using InvokeResult = std::variant<Value, MethodError, NotImplemented>;

// Method calls over one named channel of a messenger, encoded by MethodCodec.
// Cheap: a new channel object may be made for every call. UI thread.
class MethodChannel {
public:
    // Answers a call with its value; an exception answers an error envelope
    // with the code "error" and the exception's what() as message.
    using Handler = std::function<QCoro::Task<Value>(MethodCall call)>;
    using ResultCallback = std::function<void(const InvokeResult &result)>;

    MethodChannel(BinaryMessenger &messenger, std::string name)
        : _messenger(messenger), _name(std::move(name)) {}

    const std::string &name() const { return _name; }

    // An answer that cannot be decoded comes back as the MethodError
    // "bad-answer" with the decoding error as message.
    void invokeMethod(const std::string &method, const Value &arguments, ResultCallback onResult);
    // Replaces the channel's handler; an empty handler removes it. A call that
    // cannot be decoded is answered by the MethodError "bad-call".
    void setMethodCallHandler(Handler handler);

private:
    BinaryMessenger &_messenger;
    std::string _name;
};

}  // namespace zt::channel
