#pragma once

#include "core/playback/audio_engine.h"
#include "core/playback/audio_playback_session.h"
#include "core/playback/foreground_playback_service.h"
#include "log/logger.h"

#include <QObject>

#include <functional>

namespace zentrik {

// Ties audio to the outside while the application frame is shown: an
// interruption of the audio session stops all playback (never resumed), and
// the application quitting disposes the engine. Destroying the observer
// (the frame leaves) clears the session's handler, then disposes the engine.
// UI thread only.
class AudioLifecycleObserver final : public QObject {
    Q_OBJECT

public:
    // `onExternalStop` runs after an interruption has stopped playback.
    AudioLifecycleObserver(IAudioEngine &engine, AudioPlaybackSession &session,
                           ForegroundPlaybackService &foregroundService, std::function<void()> onExternalStop,
                           QObject *parent = nullptr);
    ~AudioLifecycleObserver() override;

    // Moves the interruption handler to another session.
    void setSession(AudioPlaybackSession &session);

private:
    void _registerInterruptionHandler();
    void _handleInterruption(bool began, AudioInterruptionReason reason);
    // The application is going away: its event loop has ended, so the
    // dispose runs to its end before this returns.
    void _handleDetached();
    QCoro::Task<void> _safeStop();

    IAudioEngine &_engine;
    AudioPlaybackSession *_session;
    ForegroundPlaybackService &_foregroundService;
    std::function<void()> _onExternalStop;
    zt::log::Logger _logger{"AudioLifecycleObserver"};
};

}  // namespace zentrik
