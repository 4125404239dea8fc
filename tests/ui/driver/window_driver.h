#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLocalServer>
#include <QPointer>

class QLocalSocket;
class QQuickWindow;

namespace zentrik::testing {

// Serves a test over a local socket and acts on the window as a person
// would: finds what it shows, clicks with the mouse at an item's centre
// (scrolled into view first),
// types, presses keys and takes screenshots. One JSON object per line each
// way; see handle() for the commands. Lives in the test host only.
class WindowDriver final : public QObject {
public:
    WindowDriver(QQuickWindow &window, const QString &socketName);

private:
    void serve(QLocalSocket *client);
    void readCommands(QLocalSocket *client);
    QJsonObject handle(const QJsonObject &command);

    QQuickWindow &_window;
    QLocalServer _server;
    bool _handling = false;
};

}  // namespace zentrik::testing
