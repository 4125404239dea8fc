/*
 * Runs the program as a child process inside a temporary home and drives it over a local socket,
 * with one line of JSON for each command and each answer. The home is made first, then the driver,
 * and start() opens the connection that the other steps depend on. Clicks, keys and item lookups
 * pass through send() and succeeded(), which turn an exchange into a result and keep the reason
 * for a failure in _lastError. The waits poll through waitUntil(), so a condition that reads an
 * item asks the program afresh on each pass.
 */
#include "ui/program_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace zentrik::testing {

using namespace std::chrono_literals;

ScratchHome::ScratchHome() {
    QDir(_folder.path()).mkpath(QStringLiteral("Documents"));
    QDir(_folder.path()).mkpath(QStringLiteral("Music"));
}

QString ScratchHome::documents() const {
    return QDir(_folder.path()).filePath(QStringLiteral("Documents"));
}

QString ScratchHome::music() const {
    return QDir(_folder.path()).filePath(QStringLiteral("Music"));
}

// Keeps a reference to `home`, which must therefore outlive the driver. The socket is a full path
// inside that home: for a home at /tmp/abc it is /tmp/abc/driver.sock.
ProgramDriver::ProgramDriver(const ScratchHome &home)
    : _home(home), _socketName(QDir(home.path()).filePath(QStringLiteral("driver.sock"))) {
    _process.setProcessChannelMode(QProcess::MergedChannels);
    // Starts from the test's own environment, so that settings such as DISPLAY reach the program;
    // the inserts below replace inherited values of the same name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QDir folder(home.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    // The XDG folders take precedence over HOME, so an inherited value would lead the program out
    // of the scratch home.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ZENTRIK_DRIVER_SOCKET"), _socketName);
    _process.setProcessEnvironment(environment);
    // The dialogs start in the home's folders, whatever the working folder.
    _process.setWorkingDirectory(home.path());
}

// Runs before the members are destroyed, while the process can still be killed and waited for.
ProgramDriver::~ProgramDriver() {
    _socket.abort();
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

bool ProgramDriver::start() {
    _process.start(QStringLiteral(DRIVEN_ZENTRIK), {});
    if (!_process.waitForStarted(10000)) {
        _lastError = QStringLiteral("the program did not start: ") + _process.errorString();
        return false;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (true) {
        // The socket exists only once the program has come far enough to listen, so early attempts
        // fail and are repeated after a short pause. A program that has already exited ends the
        // loop without using up the 60 s.
        _socket.connectToServer(_socketName);
        if (_socket.waitForConnected(1000)) break;
        if (_process.state() == QProcess::NotRunning || elapsed.elapsed() > 60000) {
            _lastError = QStringLiteral("the program's driver did not answer");
            return false;
        }
        QThread::msleep(100);
    }
    // The splash cross-fades to the application once audio has started; keys
    // reach the window once it is active.
    // The application takes input once the splash has begun to leave.
    const bool ready = waitUntil(
        [this] {
            // A failed lookup gives an item with every flag false, which simply means another
            // poll.
            const ShownItem frame = find(QStringLiteral("applicationFrame"));
            return frame.visible && frame.enabled && frame.windowActive;
        },
        60s);
    if (!ready) _lastError = QStringLiteral("the application frame did not take input");
    return ready;
}

bool ProgramDriver::quit() {
    if (!key(QStringLiteral("Ctrl+Q"))) return false;
    return hasEnded(10s);
}

bool ProgramDriver::hasEnded(std::chrono::milliseconds timeout) {
    if (!_process.waitForFinished(static_cast<int>(timeout.count()))) {
        _lastError = QStringLiteral("the program did not end");
        return false;
    }
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
    return _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
}

// Sends one command and blocks until its answer has arrived. Nothing in an exchange identifies it,
// so the next line read is taken as the answer and commands must not overlap.
std::optional<QJsonObject> ProgramDriver::send(const QJsonObject &command) {
    if (_socket.state() != QLocalSocket::ConnectedState) {
        _lastError = QStringLiteral("not connected to the program");
        return std::nullopt;
    }
    // Compact JSON escapes line breaks inside strings, so the added newline is the only one and
    // marks the end of the command.
    _socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    _socket.flush();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!_socket.canReadLine()) {
        // A second without data is not yet a failure: with an answer after 2.5 s, two waits run
        // out and the third succeeds. Only a lost connection or 30 s in total gives up. Data
        // without a line end keeps the loop going.
        if (elapsed.elapsed() > 30000 || !_socket.waitForReadyRead(1000)) {
            if (_socket.state() != QLocalSocket::ConnectedState || elapsed.elapsed() > 30000) {
                _lastError =
                    QStringLiteral("no answer to ") + command.value(QStringLiteral("command")).toString();
                return std::nullopt;
            }
        }
    }
    // Text that does not parse becomes an empty object, which succeeded() counts as a failure
    // because "ok" is missing.
    return QJsonDocument::fromJson(_socket.readLine()).object();
}

bool ProgramDriver::succeeded(const std::optional<QJsonObject> &answer) {
    // send() has already stored the reason, so it is left in place.
    if (!answer) return false;
    if (answer->value(QStringLiteral("ok")).toBool()) return true;
    _lastError = answer->value(QStringLiteral("error")).toString();
    return false;
}

ShownItem ProgramDriver::find(const QString &path, const QStringList &properties) {
    const auto answer = send({{QStringLiteral("command"), QStringLiteral("find")},
                              {QStringLiteral("path"), path},
                              {QStringLiteral("properties"), QJsonArray::fromStringList(properties)}});
    if (!succeeded(answer)) return {};
    const QJsonObject &shown = *answer;
    // Keys absent from the answer read as false, zero or an empty object.
    return {.found = shown.value(QStringLiteral("found")).toBool(),
            .visible = shown.value(QStringLiteral("visible")).toBool(),
            .enabled = shown.value(QStringLiteral("enabled")).toBool(),
            .bounds = QRectF(shown.value(QStringLiteral("x")).toDouble(),
                             shown.value(QStringLiteral("y")).toDouble(),
                             shown.value(QStringLiteral("width")).toDouble(),
                             shown.value(QStringLiteral("height")).toDouble()),
            .properties = shown.value(QStringLiteral("properties")).toObject(),
            .windowActive = shown.value(QStringLiteral("windowActive")).toBool()};
}

QJsonValue ProgramDriver::property(const QString &path, const QString &name) {
    return find(path, {name}).properties.value(name);
}

bool ProgramDriver::click(const QString &path) {
    // Where it stands still: a sheet or a page sliding in moves what it holds.
    QRectF last;
    // Two successive polls must agree: x positions of 300, 120 and 120 pass on the third. `last`
    // begins as an empty rectangle, so the width test also keeps an item without a size from
    // counting as still on the first poll.
    const bool ready = waitUntil([&] {
        const ShownItem item = find(path);
        const bool still = item.bounds == last;
        last = item.bounds;
        return item.visible && item.enabled && item.bounds.width() > 0 && still;
    });
    if (!ready) {
        // Replaces whatever reason the last lookup left with one that names the item.
        _lastError = QStringLiteral("not shown, enabled and still: ") + path;
        return false;
    }
    return succeeded(
        send({{QStringLiteral("command"), QStringLiteral("click")}, {QStringLiteral("path"), path}}));
}

bool ProgramDriver::type(const QString &text) {
    return succeeded(
        send({{QStringLiteral("command"), QStringLiteral("type")}, {QStringLiteral("text"), text}}));
}

bool ProgramDriver::key(const QString &sequence) {
    return succeeded(
        send({{QStringLiteral("command"), QStringLiteral("key")}, {QStringLiteral("sequence"), sequence}}));
}

bool ProgramDriver::fill(const QString &path, const QString &text) {
    // The click comes first to give the field the keyboard focus. Backspace empties it even when
    // `text` is empty, and the chain stops at the first step that fails.
    return click(path) && key(QStringLiteral("Ctrl+A")) && key(QStringLiteral("Backspace")) && type(text);
}

bool ProgramDriver::screenshot(const QString &file) {
    return succeeded(
        send({{QStringLiteral("command"), QStringLiteral("screenshot")}, {QStringLiteral("file"), file}}));
}

bool ProgramDriver::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is tried before the clock is read, so even a zero timeout checks once. The
    // limit is not applied inside the condition, which can hold up the return while it waits for
    // an answer. No reason is stored here; callers add their own.
    while (!condition()) {
        if (elapsed.elapsed() > timeout.count() || _process.state() == QProcess::NotRunning) return false;
        QThread::msleep(50);
    }
    return true;
}

bool ProgramDriver::waitShown(const QString &path, std::chrono::milliseconds timeout) {
    if (waitUntil([&] { return find(path).visible; }, timeout)) return true;
    _lastError = QStringLiteral("not shown: ") + path;
    return false;
}

bool ProgramDriver::waitGone(const QString &path, std::chrono::milliseconds timeout) {
    if (waitUntil([&] { return !find(path).visible; }, timeout)) return true;
    _lastError = QStringLiteral("still shown: ") + path;
    return false;
}

bool ProgramDriver::waitProperty(const QString &path, const QString &name, const QString &value,
                                 std::chrono::milliseconds timeout) {
    // Kept outside the condition so that the message can quote the value of the last poll.
    QString last;
    if (waitUntil(
            [&] {
                // Compares as text, so a boolean is awaited as "true" and the number 3 as "3".
                last = property(path, name).toVariant().toString();
                return last == value;
            },
            timeout))
        return true;
    _lastError =
        path + '.' + name + QStringLiteral(" is \"") + last + QStringLiteral("\", not \"") + value + '"';
    return false;
}

QString ProgramDriver::output() {
    // Reading empties the process's buffer, so the text is gathered in _output and each call
    // returns everything since the start.
    _output += QString::fromLocal8Bit(_process.readAll());
    return _output;
}

QString ProgramDriver::shownItems() {
    // Bypasses succeeded(), so a received answer leaves _lastError as the failed step set it.
    const auto answer = send({{QStringLiteral("command"), QStringLiteral("list")}});
    if (!answer) return {};
    QStringList lines;
    for (const QJsonValue &line : answer->value(QStringLiteral("lines")).toArray()) lines << line.toString();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace zentrik::testing
