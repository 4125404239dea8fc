/*
 * Carries each message and each answer as a queued event of its own, so that neither side runs
 * inside the other's call. send() queues deliver(), which looks the handler up only then: a
 * handler set or removed between the two counts. The reply given to the handler queues onReply in
 * turn.
 */
#include "channel/binary_messenger.h"

#include "async/guarded.h"
#include "async/zone.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace zt::channel {

void BinaryMessenger::queue(std::function<void()> work) {
    QMetaObject::invokeMethod(&_deliveries, async::guarded(std::move(work)), Qt::QueuedConnection);
}

void BinaryMessenger::send(const std::string &channel, QByteArray message, Reply onReply) {
    queue([this, channel, message = std::move(message), onReply = std::move(onReply)] {
        deliver(channel, message, onReply);
    });
}

void BinaryMessenger::deliver(const std::string &channel, const QByteArray &message, const Reply &onReply) {
    // The answer is queued too, and given at most once.
    auto answered = std::make_shared<bool>(false);
    // Copies of the reply share one flag, so when a handler answers and then throws, its answer
    // stands and the nullopt sent below is ignored.
    Reply reply = [this, onReply, answered](std::optional<QByteArray> answer) {
        if (*answered) return;
        *answered = true;
        if (onReply) queue([onReply, answer = std::move(answer)] { onReply(answer); });
    };
    const auto found = _handlers.find(channel);
    if (found == _handlers.end()) {
        reply(std::nullopt);
        return;
    }
    // A copy: the handler may replace itself.
    const Handler handler = found->second;
    try {
        handler(message, reply);
    } catch (...) {
        async::reportUnhandledError(std::current_exception());
        reply(std::nullopt);
    }
}

void BinaryMessenger::setMessageHandler(const std::string &channel, Handler handler) {
    if (handler) {
        _handlers.insert_or_assign(channel, std::move(handler));
    } else {
        _handlers.erase(channel);
    }
}

}  // namespace zt::channel
