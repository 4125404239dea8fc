#include "features/live/live_screen_controller.h"

#include "async/guarded.h"
#include "async/unawaited.h"
#include "core/errors.h"
#include "features/live/live_controller_log.h"
#include "features/live/live_messages.h"

namespace zentrik {

const zt::log::Logger &liveControllerLogger() {
    static const zt::log::Logger instance("LiveScreenController");
    return instance;
}

using zt::async::unawaited;

LiveScreenController::ChainScope::ChainScope(LiveScreenController &controller, Token token)
    : _controller(controller), _token(token) {
    _controller._chainToken = token;
    _controller._setState(_controller._state);
}

LiveScreenController::ChainScope::~ChainScope() {
    if (_controller._chainToken != _token) return;
    _controller._chainToken.reset();
    _controller._setState(_controller._state);
}

LiveScreenController::LiveScreenController(Services services, QObject *parent)
    : QObject(parent),
      _services(services),
      _waitTimer(services.timers.createPeriodic()),
      _intervalTimer(services.timers.createPeriodic()) {
    connect(&_services.context, &LiveViewContextNotifier::changed, this,
            zt::async::guarded([this] { _onContextChanged(); }));
    const auto context = _services.context.value();
    unawaited(_preloadContextLinkedAudio(context));
    if (const auto *setlist = std::get_if<SetlistViewContext>(context.get()))
        unawaited(_loadSetlistInitialState(setlist->setlist));
    _setState(_initialStateFromContext(context));
}

LiveScreenController::~LiveScreenController() {
    _services.transport.stop();
}

void LiveScreenController::setTransitionsEnabled(bool enabled) {
    if (enabled == _transitionsEnabled) return;
    _transitionsEnabled = enabled;
    emit transitionsEnabledChanged();
}

void LiveScreenController::_setState(LiveScreenState state) {
    const auto &message = state.transitionMessage();
    const bool endMessage =
        message && (*message == setlistCompleteMessage || *message == noPlayableSongsMessage);
    const bool canLeave = !state.isPlaying() && !state.isStarting() && !_chainActive() &&
                          (!state.isTransitioning() || endMessage);
    _state = state.copyWith({.canLeave = canLeave});
    emit stateChanged();
}

LiveScreenState LiveScreenController::_initialStateFromContext(const LiveViewContext &context) const {
    const auto initial = LiveScreenState::initial();
    if (const auto *song = std::get_if<SongViewContext>(context.get())) {
        return initial.copyWith({.bpm = song->song.startBpm(),
                                 .beatsPerBar = song->song.beatsPerBar(),
                                 .beatUnit = song->song.beatUnit()});
    }
    if (std::holds_alternative<MetronomeViewContext>(*context)) {
        const auto settings = _services.metronome.metronomeState();
        return initial.copyWith(
            {.bpm = settings.bpm(), .beatsPerBar = settings.beatsPerBar(), .beatUnit = settings.beatUnit()});
    }
    return initial;
}

void LiveScreenController::_onContextChanged() {
    // A playback of the old context must not run on under a state that shows
    // the new one as idle.
    if (_state.isPlaying() || _state.isStarting() || _chainActive() || _state.isWaitingForManualAdvance())
        _stop();
    const auto context = _services.context.value();
    _setState(_initialStateFromContext(context));
    if (const auto *setlist = std::get_if<SetlistViewContext>(context.get()))
        unawaited(_loadSetlistInitialState(setlist->setlist));
    unawaited(_preloadContextLinkedAudio(context));
}

QCoro::Task<void> LiveScreenController::_loadSetlistInitialState(Setlist setlist) {
    const auto &items = setlist.items();
    const auto first =
        std::find_if(items.begin(), items.end(), [](const auto &item) { return item.playbackEnabled(); });
    if (first == items.end()) co_return;
    auto loading = _services.songs.loadSong(first->songId());
    const Song song = co_await std::move(loading);
    _update({.bpm = song.startBpm(), .beatsPerBar = song.beatsPerBar(), .beatUnit = song.beatUnit()});
}

void LiveScreenController::togglePlayback() {
    unawaited(togglePlaybackAsync());
}

QCoro::Task<void> LiveScreenController::togglePlaybackAsync() {
    if (_chainActive() || _state.isStarting()) {
        _stop();
        co_return;
    }
    if (_state.isWaitingForManualAdvance()) {
        _update({.isWaitingForManualAdvance = false});
        co_await advanceSetlistTransition();
        co_return;
    }
    if (_state.isPlaying()) {
        _stop();
        co_return;
    }
    auto pending = _startPlayback(_newPlayback());
    co_await std::move(pending);
}

LiveScreenController::Token LiveScreenController::_newPlayback() {
    return ++_token;
}

QCoro::Task<void> LiveScreenController::_startPlayback(Token token) {
    ChainScope chain(*this, token);
    const auto context = _services.context.value();
    if (std::holds_alternative<MetronomeViewContext>(*context)) {
        co_await _startMetronome(token);
        co_return;
    }
    try {
        if (const auto *song = std::get_if<SongViewContext>(context.get())) {
            auto loading = _services.planLoader.loadSong(song->song);
            auto plan = co_await std::move(loading);
            if (!_isCurrent(token)) co_return;
            auto songStart = _startSongPlaybackPlan(token, plan.song, plan.beatmap, plan.playLinkedAudio,
                                                    std::nullopt, std::nullopt, std::nullopt);
            co_await std::move(songStart);
        } else {
            auto setlistStart = _startSetlistPlayback(token, std::get<SetlistViewContext>(*context).setlist);
            co_await std::move(setlistStart);
        }
    } catch (...) {
        _handleStartFailure(token, std::current_exception());
    }
}

QCoro::Task<void> LiveScreenController::_startMetronome(Token token) {
    const auto settings = _services.metronome.metronomeState();
    try {
        _checkIntervalSettings();
    } catch (const std::exception &error) {
        liveControllerLogger().severe("Failed to start live playback.", errorText(error));
        _stop();
        _update({.errorMessage = "Interval duration must be greater than zero."});
        co_return;
    }
    try {
        _beatmap.reset();
        _currentSong.reset();
        _lastTickBar.reset();
        _update({.isStarting = true,
                 .bpm = settings.bpm(),
                 .beatsPerBar = settings.beatsPerBar(),
                 .beatUnit = settings.beatUnit(),
                 .pulseCount = pulseCount(settings.subdivision())});
        auto transportStart = _services.transport.start(
            _transportConfig(settings.bpm(), settings.beatsPerBar(), settings.beatUnit(),
                             settings.subdivision(), settings.accentPattern()),
            [this, token](const MetronomeBeatTick &tick) { _handleTick(token, tick); }, std::nullopt);
        co_await std::move(transportStart);
        if (!_isCurrent(token)) co_return;
        _startIntervalTimerIfNeeded();
        unawaited(_services.foreground.start());
        const auto interval = _services.metronome.effectiveIntervalSettings();
        const auto intervalLeft = _intervalRemainingSeconds(interval);
        const auto maxLeft = _maxDurationRemainingSeconds(interval);
        _update({.isPlaying = true,
                 .isStarting = false,
                 .intervalRemainingSeconds = intervalLeft,
                 .maxDurationRemainingSeconds = maxLeft,
                 .clearIntervalRemainingSeconds = !intervalLeft,
                 .clearMaxDurationRemainingSeconds = !maxLeft});
    } catch (...) {
        if (!_isCurrent(token)) co_return;
        liveControllerLogger().severe("Failed to start live playback.", errorText(std::current_exception()));
        _stop();
        _update({.errorMessage = "Audio unavailable. Please check your device audio settings."});
    }
}

void LiveScreenController::_handleStartFailure(Token token, std::exception_ptr error) {
    if (!_isCurrent(token)) return;
    liveControllerLogger().severe("Failed to start live playback.", errorText(error));
    _stop();
}

LiveScreenStateChanges LiveScreenController::_idleChanges() const {
    return {.isPlaying = false,
            .isStarting = false,
            .isTransitioning = false,
            .isWaitingForManualAdvance = false,
            .clearBarLabel = true,
            .clearCurrentSongTitle = true,
            .clearCurrentSongIndex = true,
            .clearTotalSongs = true,
            .clearTransitionMessage = true,
            .clearIntervalRemainingSeconds = true,
            .clearMaxDurationRemainingSeconds = true,
            .clearErrorMessage = true};
}

void LiveScreenController::_stop() {
    if (_setlistPlan && _segmentIndex && *_segmentIndex < _setlistPlan->segments.size())
        _rememberedSongNumber = segmentSongIndex(_setlistPlan->segments[*_segmentIndex]);
    else
        _rememberedSongNumber.reset();
    _newPlayback();
    _chainToken.reset();
    unawaited(_services.transport.stopAllAudio());
    unawaited(_services.foreground.stop());
    _cleanupPlaybackState();
    _releasePreparedBackingTrack();
    _update(_idleChanges());
}

void LiveScreenController::_cleanupPlaybackState() {
    _cancelWaitTimer();
    _stopIntervalTimer();
    _countingIn = false;
    _firstSongBar.reset();
    _songPhaseEntered = false;
    _songPhaseAction.reset();
    _songPhaseSegment.reset();
    _currentSetlist.reset();
    _segmentIndex.reset();
    _currentSong.reset();
    _beatmap.reset();
    _playBackingTrack = false;
    _lastTickBar.reset();
}

void LiveScreenController::_releasePreparedBackingTrack() {
    auto handle = std::exchange(_preparedBackingTrack, std::nullopt);
    if (handle) unawaited(_releasePrepared(std::move(*handle)));
}

QCoro::Task<void> LiveScreenController::_releasePrepared(PreparedLinkedAudioHandle handle) {
    try {
        auto release = _services.engine.releasePreparedLinkedAudio(std::move(handle));
        co_await std::move(release);
    } catch (...) {
        liveControllerLogger().warning("Failed to release prepared linked audio.",
                                       errorText(std::current_exception()));
    }
}

void LiveScreenController::handleExternalAudioStop() {
    if (!_state.isPlaying() && !_state.isStarting() && !_chainActive()) return;
    liveControllerLogger().info("External audio stop detected — resetting UI state.");
    _newPlayback();
    _chainToken.reset();
    _services.transport.stop();
    _cleanupPlaybackState();
    _releasePreparedBackingTrack();
    _update(_idleChanges());
}

void LiveScreenController::releaseAudio() {
    _releasePreparedBackingTrack();
    unawaited(_services.transport.stopAllAudio());
}

void LiveScreenController::jumpToNextSetlistSong() {
    _jumpSetlistSong(1);
}

void LiveScreenController::jumpToPreviousSetlistSong() {
    _jumpSetlistSong(-1);
}

void LiveScreenController::_jumpSetlistSong(std::int64_t step) {
    if (_state.isPlaying() || _state.isTransitioning() || !_setlistPlan) return;
    const auto number = _rememberedSongNumber.value_or(1) + step;
    if (number < 1 || number > _setlistPlan->totalSongs) return;
    _rememberedSongNumber = number;
    _updateStoppedSongDisplay();
}

}  // namespace zentrik
