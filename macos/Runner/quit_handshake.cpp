#include "quit_handshake.h"

#include "async/guarded.h"
#include "channel/method_channel.h"

#include <QCoreApplication>
#include <QEvent>

QuitHandshake::QuitHandshake(zt::channel::BinaryMessenger &messenger) : _messenger(messenger) {
    _fallback.setSingleShot(true);
    _fallback.setTimerType(Qt::PreciseTimer);
    _fallback.setInterval(answerTimeout);
    connect(&_fallback, &QTimer::timeout, this, zt::async::guarded([this] { terminate(); }));
}

bool QuitHandshake::eventFilter(QObject *watched, QEvent *event) {
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
    // Ignored, so that the platform (macOS's terminate request) cancels its
    // own quit: the process ends through terminate() alone.
    event->ignore();
    if (!_asked) zt::async::guarded([this] { askAppToShutDown(); })();
    return true;
}

void QuitHandshake::askAppToShutDown() {
    _asked = true;
    // A new channel object for every request; the answer is not looked at.
    zt::channel::MethodChannel(_messenger, "com.zentrik.app/lifecycle")
        .invokeMethod("shutdown", zt::channel::Value(),
                      [this](const zt::channel::InvokeResult &) { terminate(); });
    _fallback.start();
}

void QuitHandshake::terminate() {
    _fallback.stop();
    QCoreApplication::exit(0);
}
