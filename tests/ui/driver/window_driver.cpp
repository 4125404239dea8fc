/*
 * Lets a test drive the window through a local socket, with one JSON object per line in each
 * direction. A new connection goes to serve, which hooks its incoming data to readCommands; that
 * takes complete lines one at a time, passes each to handle and writes back the answer. handle
 * finds its target by path through the item lookup and then reads it or sends input events to the
 * window. Each answer carries "ok", and a failed command adds the reason as "error".
 */
#include "ui/driver/window_driver.h"

#include "ui/driver/item_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace zentrik::testing {
namespace {

QJsonObject failure(const QString &message) {
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// A missing object is still an "ok" answer with "found" false, so a test can ask again until it
// appears; only the commands that act on an object treat its absence as a failure.
QJsonObject describe(QObject *found, const QJsonArray &properties) {
    QJsonObject answer{{QStringLiteral("ok"), true},
                       {QStringLiteral("found"), found != nullptr},
                       {QStringLiteral("visible"), isShown(found)},
                       {QStringLiteral("enabled"), isEnabled(found)}};
    if (!found) return answer;
    // Geometry comes from the item that draws the object, but the properties below are read from
    // the object itself: a popup gives its frame's position and its own title.
    if (QQuickItem *item = visualItem(found)) {
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        answer.insert(QStringLiteral("x"), topLeft.x());
        answer.insert(QStringLiteral("y"), topLeft.y());
        answer.insert(QStringLiteral("width"), item->width());
        answer.insert(QStringLiteral("height"), item->height());
        answer.insert(QStringLiteral("activeFocus"), item->hasActiveFocus());
    }
    QJsonObject values;
    for (const QJsonValue &name : properties) {
        // A property the object does not have gives an invalid variant, which becomes null in the
        // answer.
        const QVariant value = found->property(name.toString().toUtf8().constData());
        values.insert(name.toString(), QJsonValue::fromVariant(value));
    }
    answer.insert(QStringLiteral("properties"), values);
    return answer;
}

// The centre of the item in window coordinates (QRect::center() is off by one).
QPoint centreOf(QQuickItem &item) {
    // An item of 100 by 40 with its corner at (10, 20) in the window gives (60, 40).
    return item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
}

// Scrolls each flickable that holds the item until the item's centre shows
// in it, as a person scrolls to what they want to press.
void scrollIntoView(QQuickItem &item) {
    // Goes from the innermost flickable outwards. The centre is mapped anew for each one, because
    // scrolling an inner view has already moved the item within the outer ones.
    for (QQuickItem *view = item.parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable")) continue;
        const double centre = item.mapToItem(view, QPointF(item.width() / 2, item.height() / 2)).y();
        if (centre >= 0 && centre <= view->height()) continue;
        const double originY = view->property("originY").toDouble();
        const double contentHeight = view->property("contentHeight").toDouble();
        // max() keeps the lower end from falling below originY when the content is shorter than
        // the view; std::clamp needs its bounds in order.
        const double lowest = originY + std::max(0.0, contentHeight - view->height());
        // Puts the centre in the middle of the view where the content allows. With height 400,
        // contentY 100 and centre at 600, the wanted value is 500; content 800 high from origin 0
        // limits it to 400.
        const double wanted = view->property("contentY").toDouble() + centre - view->height() / 2;
        view->setProperty("contentY", std::clamp(wanted, originY, lowest));
    }
}

// What the window shows by name, for reading a failing test's log.
void listNamed(QQuickItem *item, int depth, QJsonArray &lines) {
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (!child->objectName().isEmpty() || child->property("text").isValid()) {
            lines.append(QString(depth, QLatin1Char(' ')) + child->objectName() +
                         QStringLiteral(" [%1] ").arg(QString::fromLatin1(child->metaObject()->className())) +
                         child->property("text").toString());
        }
        // Children of an item that is not listed itself are still visited, one level deeper, so
        // the indentation shows the depth in the item tree. Below an invisible item nothing is
        // listed.
        listNamed(child, depth + 1, lines);
    }
}

}  // namespace

// The window is the parent and deletes the driver with itself, so the reference kept here does not
// outlive it.
WindowDriver::WindowDriver(QQuickWindow &window, const QString &socketName)
    : QObject(&window), _window(window) {
    // A socket file left by a program that ended abnormally would make listen() fail on Unix.
    QLocalServer::removeServer(socketName);
    if (!_server.listen(socketName))
        qFatal("The test driver cannot listen on %s: %s", qPrintable(socketName),
               qPrintable(_server.errorString()));
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = _server.nextPendingConnection()) serve(client);
    });
}

void WindowDriver::serve(QLocalSocket *client) {
    // Keys go to the active window, as they do when a person uses it (with no
    // window manager nothing else activates it).
    _window.requestActivate();
    connect(client, &QLocalSocket::readyRead, this, [this, client] { readCommands(client); });
    // The socket frees itself once the client has gone; readCommands therefore watches it through
    // a QPointer.
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
}

void WindowDriver::readCommands(QLocalSocket *client) {
    // Mouse and key events run the event loop: a command that arrives
    // meanwhile waits for the one being handled.
    if (_handling) return;
    _handling = true;
    const QPointer<QLocalSocket> guard(client);
    // An incomplete line stays buffered until more data arrives. The condition is tested again
    // after every command, so lines that this client sent in the meantime are handled here as
    // well.
    while (guard && guard->canReadLine()) {
        // Text that is not a JSON object turns into an empty command, which handle answers as
        // unknown.
        const QJsonObject command = QJsonDocument::fromJson(guard->readLine()).object();
        QJsonObject answer;
        try {
            answer = handle(command);
        } catch (const std::exception &error) {
            answer = failure(QString::fromUtf8(error.what()));
        }
        // Handling the command may have run the event loop, and the socket may be gone since; then
        // there is nobody to answer.
        if (!guard) break;
        // Compact JSON has no line breaks of its own, so the newline marks the end of the answer.
        guard->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        guard->flush();
    }
    _handling = false;
}

QJsonObject WindowDriver::handle(const QJsonObject &command) {
    const QString name = command.value(QStringLiteral("command")).toString();
    const QString path = command.value(QStringLiteral("path")).toString();
    if (name == QLatin1String("find")) {
        QJsonObject answer =
            describe(findInWindow(_window, path), command.value(QStringLiteral("properties")).toArray());
        answer.insert(QStringLiteral("windowActive"), _window.isActive());
        return answer;
    }
    if (name == QLatin1String("click")) {
        QObject *found = findInWindow(_window, path);
        QQuickItem *item = visualItem(found);
        // Covers both a path that matches nothing and an object that no item draws.
        if (!item) return failure(QStringLiteral("nothing shown at ") + path);
        if (!isShown(found)) return failure(QStringLiteral("hidden: ") + path);
        if (!isEnabled(found)) return failure(QStringLiteral("disabled: ") + path);
        // The checks come first so that a refused click scrolls nothing, and the centre is
        // computed after scrolling because the item may have moved.
        scrollIntoView(*item);
        // The press is sent to the window at that point rather than to the item, so whatever lies
        // on top there receives it, as with a real mouse.
        QTest::mouseClick(&_window, Qt::LeftButton, Qt::NoModifier, centreOf(*item));
        return {{QStringLiteral("ok"), true}};
    }
    if (name == QLatin1String("type")) {
        // One key per character, as typed (Qt 6.4 has no keyClicks for a window).
        for (const QChar character : command.value(QStringLiteral("text")).toString())
            QTest::sendKeyEvent(QTest::Click, &_window, Qt::Key_unknown, QString(character), Qt::NoModifier);
        return {{QStringLiteral("ok"), true}};
    }
    if (name == QLatin1String("key")) {
        const QKeySequence sequence(command.value(QStringLiteral("sequence")).toString());
        if (sequence.isEmpty()) return failure(QStringLiteral("no such key"));
        // Only the first combination of a sequence is pressed: "Ctrl+Q" gives the key Q with the
        // Control modifier, and further chords after a comma are ignored.
        const QKeyCombination key = sequence[0];
        QTest::keyClick(&_window, key.key(), key.keyboardModifiers());
        return {{QStringLiteral("ok"), true}};
    }
    if (name == QLatin1String("screenshot")) {
        const QString file = command.value(QStringLiteral("file")).toString();
        // The image format follows from the file name's suffix; an unknown suffix or an unwritable
        // path makes save() answer false.
        if (!_window.grabWindow().save(file)) return failure(QStringLiteral("cannot save ") + file);
        return {{QStringLiteral("ok"), true}};
    }
    if (name == QLatin1String("list")) {
        QJsonArray lines;
        listNamed(_window.contentItem(), 0, lines);
        return {{QStringLiteral("ok"), true}, {QStringLiteral("lines"), lines}};
    }
    return failure(QStringLiteral("unknown command ") + name);
}

}  // namespace zentrik::testing
