#pragma once

#include "app/audio_lifecycle_observer.h"
#include "async/timer.h"
#include "features/updates/desktop_update_dialog.h"
#include "features/updates/update_checker.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <functional>
#include <memory>

namespace zentrik {

struct ZentrikAppState {
    Q_GADGET
    QML_VALUE_TYPE(zentrikAppState)
    Q_PROPERTY(bool audioReady MEMBER audioReady)
    Q_PROPERTY(bool audioFailed MEMBER audioFailed)
    Q_PROPERTY(QString audioError MEMBER audioError)

public:
    // The audio start-up has ended, well or not: the splash may leave.
    bool audioReady = false;
    // The start-up failed: the failure screen replaces the application frame.
    bool audioFailed = false;
    // The failure's text, shown as plain text.
    QString audioError;
    bool operator==(const ZentrikAppState &) const = default;
};

// The root's logic: runs the audio start-up once, keeps the audio lifecycle
// observer while the application frame is shown, and runs the desktop's
// update check once per process. UI thread only.
class ZentrikApp final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application.")
    Q_PROPERTY(zentrik::ZentrikAppState state READ state NOTIFY stateChanged)
    Q_PROPERTY(zentrik::DesktopUpdateDialog *updateDialog READ updateDialog CONSTANT)

public:
    struct Services {
        IAudioEngine &engine;
        AudioPlaybackSession &session;
        ForegroundPlaybackService &foregroundService;
        // The audio start-up (runAudioStartup), run once.
        std::function<QCoro::Task<void>()> startAudio;
        // Playback was stopped from outside.
        std::function<void()> onExternalStop;
        // One update check with a checker of its own.
        std::function<QCoro::Task<UpdateCheckResult>()> checkForUpdate;
        UrlOpener &urlOpener;
        zt::async::TimerFactory &timers;
        bool desktop = true;
    };

    static constexpr std::chrono::milliseconds updateDialogDelay{500};

    explicit ZentrikApp(Services services, QObject *parent = nullptr);
    ~ZentrikApp() override;

    ZentrikAppState state() const { return _state; }
    DesktopUpdateDialog *updateDialog() { return &_updateDialog; }
    bool observesAudioLifecycle() const { return _observer != nullptr; }

    // Starts the audio start-up; the first call only.
    void start();
    // The first frame has been drawn: the desktop schedules its update check,
    // once per process whatever number of roots it makes.
    Q_INVOKABLE void firstFrameDrawn();
    // The splash has begun its cross-fade to the application frame: from now
    // on the update dialog may show inside it.
    Q_INVOKABLE void frameRevealed();

signals:
    void stateChanged();

private:
    QCoro::Task<void> _startAudio();
    QCoro::Task<void> _checkForUpdate();
    void _maybeShowUpdate();
    void _setState(ZentrikAppState state);

    Services _services;
    ZentrikAppState _state;
    std::unique_ptr<AudioLifecycleObserver> _observer;
    DesktopUpdateDialog _updateDialog;
    std::optional<UpdateInfo> _pendingUpdate;
    bool _started = false;
    bool _frameRevealed = false;
    zt::log::Logger _logger{"ZentrikApp"};
};

}  // namespace zentrik
