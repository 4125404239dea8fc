#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zt::channel {

// Named channels of binary messages between two sides of one process (the
// host program and App). Every delivery, of a message and of its answer, is
// queued on the event loop of the messenger's thread, never run inside the
// call that sends it. Deliveries still queued when the messenger goes are
// dropped. UI thread.
class BinaryMessenger {
public:
    // The answer to a message; none when the channel has no handler.
    using Reply = std::function<void(std::optional<QByteArray> answer)>;
    // Answers through `reply`, at once or later, exactly once.
    using Handler = std::function<void(const QByteArray &message, Reply reply)>;

    BinaryMessenger() = default;
    BinaryMessenger(const BinaryMessenger &) = delete;
    BinaryMessenger &operator=(const BinaryMessenger &) = delete;

    // `onReply` may be empty when the answer does not matter.
    void send(const std::string &channel, QByteArray message, Reply onReply);
    // An empty handler removes the channel's handler.
    void setMessageHandler(const std::string &channel, Handler handler);

private:
    void deliver(const std::string &channel, const QByteArray &message, const Reply &onReply);
    void queue(std::function<void()> work);

    QObject _deliveries;  // the context of queued deliveries: they die with it
    std::map<std::string, Handler> _handlers;
};

}  // namespace zt::channel
