#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>

namespace zentrik::testing {

// A home folder of the test's own, with the desktop's Documents folder, in
// which the program keeps its library, preferences and files.
class ScratchHome {
public:
    ScratchHome();
    QString path() const { return _folder.path(); }
    // Where the dialogs for backups and exports start, and those for audio files.
    QString documents() const;
    QString music() const;

private:
    QTemporaryDir _folder;
};

// What the window shows of one item.
struct ShownItem {
    bool found = false;
    bool visible = false;
    bool enabled = false;
    QRectF bounds;
    QJsonObject properties;
    bool windowActive = false;
};

// The real program started on the test's X display with a scratch home
// folder, driven through its window: items are found by a path of object
// names or shown texts (see tests/ui/driver/item_lookup.h), clicked with the
// mouse, typed into and read. Every wait has a generous limit so that a
// loaded machine passes; a failed step is reported by a false result with
// the reason in `lastError()`. The program is killed when the driver goes.
class ProgramDriver {
public:
    // The program sees the JACK server of the test run and keeps everything
    // it stores in `home`; two drivers over one home are a restart.
    explicit ProgramDriver(const ScratchHome &home);
    ~ProgramDriver();

    // Starts the program and waits until its application frame shows.
    bool start();
    // Quits with Ctrl+Q (the desktop's quit keys) and waits for the exit.
    bool quit();
    bool hasEnded(std::chrono::milliseconds timeout);

    ShownItem find(const QString &path, const QStringList &properties = {});
    QJsonValue property(const QString &path, const QString &name);
    // Waits until the item is shown (and enabled) and clicks its centre.
    bool click(const QString &path);
    bool type(const QString &text);
    bool key(const QString &sequence);
    // Clicks a text field, selects what it holds and types `text` over it.
    bool fill(const QString &path, const QString &text);
    bool screenshot(const QString &file);

    // Polls until the condition holds or the timeout passes.
    bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = defaultWait);
    bool waitShown(const QString &path, std::chrono::milliseconds timeout = defaultWait);
    bool waitGone(const QString &path, std::chrono::milliseconds timeout = defaultWait);
    bool waitProperty(const QString &path, const QString &name, const QString &value,
                      std::chrono::milliseconds timeout = defaultWait);
    bool waitText(const QString &path, const QString &text, std::chrono::milliseconds timeout = defaultWait) {
        return waitProperty(path, QStringLiteral("text"), text, timeout);
    }

    QString output();
    const QString &lastError() const { return _lastError; }
    // The named items the window shows, one per line (for a failure's log).
    QString shownItems();

    static constexpr std::chrono::milliseconds defaultWait{20000};

private:
    std::optional<QJsonObject> send(const QJsonObject &command);
    bool succeeded(const std::optional<QJsonObject> &answer);

    const ScratchHome &_home;
    QString _socketName;
    QProcess _process;
    QLocalSocket _socket;
    QString _output;
    QString _lastError;
};

}  // namespace zentrik::testing

// A step of a test through the window (`program` is its driver): on failure,
// the reason and what the window showed.
#define ASSERT_STEP(step) \
    ASSERT_TRUE(step) << program.lastError().toStdString() << "\n" << program.shownItems().toStdString()
