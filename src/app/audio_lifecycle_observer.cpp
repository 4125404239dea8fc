/*
 * Stops or disposes audio when something outside the user's control ends playback. An interruption
 * from the session leads to _safeStop, which stops the engine, then the foreground service, then
 * tells the owner. Quitting and destruction both go through safeDispose, but quitting waits for it
 * while the destructor only starts it. The coroutines work on references and copies taken
 * beforehand, so the engine and the foreground service must outlive the observer.
 */
#include "app/audio_lifecycle_observer.h"

#include "async/guarded.h"
#include "async/unawaited.h"
#include "core/domain/enum_names.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QPointer>

namespace zentrik {

namespace {

// Needs nothing of the observer, which may be gone before it ends.
QCoro::Task<void> safeDispose(IAudioEngine &engine, ForegroundPlaybackService &foregroundService,
                              zt::log::Logger logger) {
    logger.info("App shutting down — disposing audio engine.");
    try {
        // The foreground service stops before the engine goes. An exception from either step ends
        // in the log and never reaches the caller, which may be a destructor.
        co_await foregroundService.stop();
        co_await engine.dispose();
    } catch (...) {
        logger.warning("Failed to dispose audio engine.", errorText(std::current_exception()));
    }
}

std::string reasonText(AudioInterruptionReason reason) {
    return std::string(EnumNames<AudioInterruptionReason>::typeName) + "." + std::string(enumName(reason));
}

}  // namespace

AudioLifecycleObserver::AudioLifecycleObserver(IAudioEngine &engine, AudioPlaybackSession &session,
                                               ForegroundPlaybackService &foregroundService,
                                               std::function<void()> onExternalStop, QObject *parent)
    : QObject(parent),
      _engine(engine),
      _session(&session),
      _foregroundService(foregroundService),
      _onExternalStop(std::move(onExternalStop)) {
    // Without an application object there is no quit to wait for, and only the destructor disposes
    // the engine.
    if (auto *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                zt::async::guarded([this] { _handleDetached(); }));
    _registerInterruptionHandler();
}

AudioLifecycleObserver::~AudioLifecycleObserver() {
    // The handler captures this, so it has to go before the object does; an interruption arriving
    // later would otherwise call into a dead observer.
    _session->setInterruptionHandler(nullptr);
    zt::async::unawaited(safeDispose(_engine, _foregroundService, _logger));
}

void AudioLifecycleObserver::setSession(AudioPlaybackSession &session) {
    // The same session keeps its handler untouched. For a different one the old handler is removed
    // first, so that only the current session can stop playback.
    if (&session == _session) return;
    _session->setInterruptionHandler(nullptr);
    _session = &session;
    _registerInterruptionHandler();
}

void AudioLifecycleObserver::_registerInterruptionHandler() {
    _session->setInterruptionHandler(zt::async::guarded(
        [this](bool began, AudioInterruptionReason reason) { _handleInterruption(began, reason); }));
}

void AudioLifecycleObserver::_handleInterruption(bool began, AudioInterruptionReason reason) {
    if (!began) {
        _logger.info("Audio interruption ended (reason=" + reasonText(reason) +
                     "). Not auto-resuming — user must restart manually.");
        return;
    }
    _logger.info("Audio interruption began (reason=" + reasonText(reason) + ") — stopping playback.");
    zt::async::unawaited(_safeStop());
}

QCoro::Task<void> AudioLifecycleObserver::_safeStop() {
    // Tells after the waits whether the observer still exists; _onExternalStop is its member and
    // may be touched only then.
    const QPointer<AudioLifecycleObserver> alive(this);
    // Copies: the observer may be gone when a step resumes.
    IAudioEngine &engine = _engine;
    ForegroundPlaybackService &foregroundService = _foregroundService;
    const zt::log::Logger logger = _logger;
    try {
        co_await engine.stop();
        co_await foregroundService.stop();
        if (alive && _onExternalStop) _onExternalStop();
    } catch (...) {
        logger.warning("Failed to stop audio engine.", errorText(std::current_exception()));
    }
}

void AudioLifecycleObserver::_handleDetached() {
    _logger.info("Desktop app detached — disposing audio engine.");
    // waitFor spins a local event loop until the dispose has finished. Merely starting it would
    // not do, since nothing would resume the coroutine once the application is gone.
    QCoro::waitFor(safeDispose(_engine, _foregroundService, _logger));
}

}  // namespace zentrik
