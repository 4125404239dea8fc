#include "app/zentrik_app.h"

#include "async/unawaited.h"
#include "core/errors.h"

#include <QPointer>

namespace zentrik {

namespace {
// Survives the root being made again: one update check per process.
bool updateCheckScheduled = false;
}  // namespace

ZentrikApp::ZentrikApp(Services services, QObject *parent)
    : QObject(parent), _services(std::move(services)), _updateDialog(_services.urlOpener) {
    // The application frame is shown (hidden by the splash) while the audio starts.
    _observer = std::make_unique<AudioLifecycleObserver>(
        _services.engine, _services.session, _services.foregroundService, _services.onExternalStop);
}

ZentrikApp::~ZentrikApp() = default;

void ZentrikApp::start() {
    if (_started) return;
    _started = true;
    zt::async::unawaited(_startAudio());
}

QCoro::Task<void> ZentrikApp::_startAudio() {
    const QPointer<ZentrikApp> alive(this);
    std::optional<std::string> failure;
    try {
        co_await _services.startAudio();
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!alive) co_return;
    if (failure) {
        // The frame leaves: the observer disposes the engine.
        _observer.reset();
        _pendingUpdate.reset();
        _updateDialog.close();
        _setState({true, true, QString::fromStdString(*failure)});
    } else {
        _setState({true, false, {}});
    }
}

void ZentrikApp::firstFrameDrawn() {
    if (!_services.desktop || updateCheckScheduled) return;
    updateCheckScheduled = true;
    zt::async::unawaited(_checkForUpdate());
}

QCoro::Task<void> ZentrikApp::_checkForUpdate() {
    const QPointer<ZentrikApp> alive(this);
    // A copy: the root may be gone when the check ends.
    const auto check = _services.checkForUpdate;
    const UpdateCheckResult result = co_await check();
    if (!alive) co_return;
    if (result.status == UpdateCheckResult::Status::checkFailed) {
        // Silent at start: a check that could not run is no update.
        _logger.fine(("Update check failed: " + result.failure).toStdString());
        co_return;
    }
    if (!result.update) co_return;
    co_await zt::async::delay(_services.timers, updateDialogDelay);
    if (!alive) co_return;
    _pendingUpdate = result.update;
    _maybeShowUpdate();
}

void ZentrikApp::frameRevealed() {
    _frameRevealed = true;
    _maybeShowUpdate();
}

void ZentrikApp::_maybeShowUpdate() {
    // Inside the application frame only: never over the splash, never on the failure screen.
    if (!_pendingUpdate || !_frameRevealed || _state.audioFailed) return;
    _updateDialog.show(*_pendingUpdate);
    _pendingUpdate.reset();
}

void ZentrikApp::_setState(ZentrikAppState state) {
    if (state == _state) return;
    _state = std::move(state);
    emit stateChanged();
}

}  // namespace zentrik
