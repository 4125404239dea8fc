/*
 * Runs the live screen from idle to playing and back. A context change shows the new idle screen
 * through _showContext(); Play goes through togglePlaybackAsync() to _startPlayback(), which
 * silences the earlier run, loads a plan and starts the metronome, song or setlist. After each
 * wait, a start step compares its token with _token and gives up if a stop or newer start has
 * raised it. State changes pass through _setState(), which derives canLeave from the state and the
 * pending chain, so _chainToken has to be changed before it is called.
 */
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
    // The token is stored first because _setState() reads _chainActive(). Passing the unchanged
    // state again only recomputes canLeave, which becomes false from here on.
    _controller._chainToken = token;
    _controller._setState(_controller._state);
}

LiveScreenController::ChainScope::~ChainScope() {
    // An empty _chainToken also differs from _token, so after _stop() or a newer chain this scope
    // leaves the state alone. Without the check, an old start that ends late would clear
    // isStarting of the new one.
    if (_controller._chainToken != _token) return;
    _controller._chainToken.reset();
    // A chain that ends without a click (a manual wait, nothing to play) is no start any more.
    _controller._setState(_controller._state.copyWith({.isStarting = false}));
}

LiveScreenController::LiveScreenController(Services services, QObject *parent)
    : QObject(parent),
      _services(services),
      _waitTimer(services.timers.createPeriodic()),
      _tailTimer(services.timers.createPeriodic()),
      _intervalTimer(services.timers.createPeriodic()) {
    connect(&_services.context, &LiveViewContextNotifier::changed, this,
            zt::async::guarded([this] { _onContextChanged(); }));
    // The signal reports only later changes, so the context that is already set is shown directly.
    _showContext(_services.context.value());
}

LiveScreenController::~LiveScreenController() {
    _services.transport.stop();
}

void LiveScreenController::setTransitionsEnabled(bool enabled) {
    if (enabled == _transitionsEnabled) return;
    _transitionsEnabled = enabled;
    emit transitionsEnabledChanged();
}

// Takes the state by value, since callers pass _state itself or a copy derived from it. Whatever
// canLeave the caller's state carries is overwritten here. A transition normally holds the screen,
// but one showing the "complete" or "nothing playable" message has no further step, so the screen
// may be left if nothing plays, starts or is pending.
void LiveScreenController::_setState(LiveScreenState state) {
    const auto &message = state.transitionMessage();
    const bool endMessage =
        message && (*message == setlistCompleteMessage || *message == noPlayableSongsMessage);
    const bool canLeave = !state.isPlaying() && !state.isStarting() && !_chainActive() &&
                          (!state.isTransitioning() || endMessage);
    _state = state.copyWith({.canLeave = canLeave});
    emit stateChanged();
}

// A setlist context gets the plain initial values here; its tempo and meter follow from
// _loadSetlistInitialState() once a song has been read.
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

// The stop comes first because it notes the current song number, which reopening the same setlist
// still needs. The metronome context does not forget the position either, so a look at the
// metronome and back keeps it, whereas a song or another setlist drops it.
void LiveScreenController::_onContextChanged() {
    // A playback of the old context must not run on under a state that shows
    // the new one as idle, nor its backing track sound on.
    if (_state.isPlaying() || _state.isStarting() || _chainActive() || _state.isWaitingForManualAdvance() ||
        _state.backingTrackPlaysOn())
        _stop();
    const auto context = _services.context.value();
    const auto *setlist = std::get_if<SetlistViewContext>(context.get());
    const bool sameSetlist = setlist && setlist->setlist.id() == _positionSetlistId;
    if (!sameSetlist && !std::holds_alternative<MetronomeViewContext>(*context)) _forgetSetlistPosition();
    _showContext(context);
}

void LiveScreenController::_showContext(const LiveViewContext &context) {
    _setState(_initialStateFromContext(context));
    const auto *song = std::get_if<SongViewContext>(context.get());
    _showSong(song ? std::optional(song->song) : std::nullopt);
    if (std::holds_alternative<SetlistViewContext>(*context)) unawaited(_loadSetlistInitialState(context));
    unawaited(_preloadContextLinkedAudio(context));
}

// Checked after each wait of an idle-screen load: the context may have been replaced or Play
// pressed meanwhile, and a late result would then overwrite the tempo and song of something else.
bool LiveScreenController::_showsIdle(const LiveViewContext &context) const {
    return _services.context.value() == context && !_state.isPlaying() && !_state.isStarting() &&
           !_chainActive() && !_state.isTransitioning();
}

void LiveScreenController::_forgetSetlistPosition() {
    _setlistPlan.reset();
    _rememberedSongNumber.reset();
    _positionSetlistId.reset();
}

// The context is taken by value so that the coroutine holds its own copy, and the `setlist`
// reference into it lasts across the waits.
QCoro::Task<void> LiveScreenController::_loadSetlistInitialState(LiveViewContext context) {
    const Setlist &setlist = std::get<SetlistViewContext>(*context).setlist;
    if (_rememberedSongNumber) {
        // Play resumes there: the song comes from the setlist as it is now.
        auto loading = _services.planLoader.loadSetlist(setlist);
        auto plan = co_await std::move(loading);
        if (!_showsIdle(context)) co_return;
        _setlistPlan = std::move(plan);
        _updateStoppedSongDisplay();
        co_return;
    }
    // Shows the first song that playback would reach. With items A (switched off), B (deleted) and
    // C, the screen shows C; if no item qualifies, the initial values stay.
    for (const auto &item : setlist.items()) {
        if (!item.playbackEnabled()) continue;
        auto loading = _services.songs.getSongById(item.songId());
        const auto song = co_await std::move(loading);
        // A deleted song is skipped as playback skips it.
        if (!song) continue;
        if (!_showsIdle(context)) co_return;
        _update({.bpm = song->startBpm(), .beatsPerBar = song->beatsPerBar(), .beatUnit = song->beatUnit()});
        _showSong(song);
        co_return;
    }
}

void LiveScreenController::togglePlayback() {
    unawaited(togglePlaybackAsync());
}

// The order of the checks decides what a press means: ignored while starting, Stop while anything
// plays, sounds on or is pending, the next song while a manual advance is awaited, and otherwise a
// new start.
QCoro::Task<void> LiveScreenController::togglePlaybackAsync() {
    // A second press while starting would cancel the first silently.
    if (_state.isStarting()) co_return;
    if (_chainActive() || _state.isPlaying() || _state.backingTrackPlaysOn()) {
        _stop();
        co_return;
    }
    if (_state.isWaitingForManualAdvance()) {
        // Set before the wait, so that a second press during the handover meets the isStarting
        // check above.
        _update({.isStarting = true, .isWaitingForManualAdvance = false});
        co_await advanceSetlistTransition();
        co_return;
    }
    auto pending = _startPlayback(_newPlayback());
    co_await std::move(pending);
}

void LiveScreenController::cancelStart() {
    if (!_state.isStarting()) return;
    liveControllerLogger().info("Live playback start cancelled.");
    _stop();
    // The message follows _stop() because the idle changes clear any error message. The failure
    // paths below keep the same order.
    _update({.errorMessage = startCancelledMessage});
}

LiveScreenController::Token LiveScreenController::_newPlayback() {
    return ++_token;
}

QCoro::Task<void> LiveScreenController::_startPlayback(Token token) {
    // Declared before the first wait so that each way out, including an early co_return, ends the
    // pending mark. After a failure _stop() has already removed it, and the destructor does
    // nothing.
    ChainScope chain(*this, token);
    // Nothing of an earlier run carries over: a song after a setlist is no setlist song.
    _cleanupPlaybackState();
    _update({.isStarting = true, .backingTrackPlaysOn = false, .clearErrorMessage = true});
    const auto context = _services.context.value();
    try {
        // Waited for, so that the new run starts only after the engine's call to stop the old
        // backing tracks and cues has completed.
        co_await _silenceEarlierRun();
        if (!_isCurrent(token)) co_return;
        if (std::holds_alternative<MetronomeViewContext>(*context)) {
            co_await _startMetronome(token);
            co_return;
        }
        if (const auto *song = std::get_if<SongViewContext>(context.get())) {
            auto loading = _services.planLoader.loadSong(song->song);
            auto plan = co_await std::move(loading);
            if (!_isCurrent(token)) co_return;
            // A single song has no title override, index or total; those three describe a place in
            // a setlist.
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
    // Checked in a block of its own so that bad interval settings give their own message instead
    // of the audio one, and before the click starts.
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
        // The tick handler carries the token of this start, which lets _handleTick() tell ticks of
        // this playback from those of another.
        auto transportStart = _services.transport.start(
            _transportConfig(settings.bpm(), settings.beatsPerBar(), settings.beatUnit(),
                             settings.subdivision(), settings.accentPattern()),
            [this, token](const MetronomeBeatTick &tick) { _handleTick(token, tick); }, std::nullopt);
        co_await std::move(transportStart);
        if (!_isCurrent(token)) co_return;
        // The interval timer is started before the remaining times are read below, so the first
        // countdown shown belongs to this run.
        _startIntervalTimerIfNeeded();
        unawaited(_services.foreground.start());
        const auto interval = _services.metronome.effectiveIntervalSettings();
        const auto intervalLeft = _intervalRemainingSeconds(interval);
        const auto maxLeft = _maxDurationRemainingSeconds(interval);
        // A countdown that does not apply is removed through its clear flag, so no value of an
        // earlier run stays on the screen.
        _update({.isPlaying = true,
                 .isStarting = false,
                 .intervalRemainingSeconds = intervalLeft,
                 .maxDurationRemainingSeconds = maxLeft,
                 .clearIntervalRemainingSeconds = !intervalLeft,
                 .clearMaxDurationRemainingSeconds = !maxLeft});
    } catch (...) {
        // A start that was stopped or replaced must not report its failure: the _stop() below
        // would end the newer playback.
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
    _update({.errorMessage = startFailureMessage(error)});
}

// Tempo, meter and pulse count are not among the changes, so a stopped screen goes on showing the
// last values played.
LiveScreenStateChanges LiveScreenController::_idleChanges() const {
    return {.isPlaying = false,
            .isStarting = false,
            .isTransitioning = false,
            .isWaitingForManualAdvance = false,
            .backingTrackPlaysOn = false,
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
    // Has to run before _cleanupPlaybackState() clears _segmentIndex. With no valid segment, as
    // after the metronome or a single song, the number is cleared.
    if (_setlistPlan && _segmentIndex && *_segmentIndex < _setlistPlan->segments.size())
        _rememberedSongNumber = segmentSongIndex(_setlistPlan->segments[*_segmentIndex]);
    else
        _rememberedSongNumber.reset();
    // Raised before anything is silenced, so that a start step resuming later finds its token
    // outdated and starts no sound.
    _newPlayback();
    _chainToken.reset();
    // A QCoro task runs at once up to its first suspension, so the click is stopped before this
    // call returns although the engine's part is not waited for.
    unawaited(_silenceEarlierRun());
    unawaited(_services.foreground.stop());
    _cleanupPlaybackState();
    _releasePreparedBackingTrack();
    _update(_idleChanges());
}

QCoro::Task<void> LiveScreenController::_silenceEarlierRun() {
    _services.transport.stop();
    _forgetBackingTrackTail();
    co_await _services.engine.stopLinkedAudioAndCues();
}

// Clears what belongs to one run. The setlist plan, the remembered song number and a prepared
// backing track are left to the callers, since a start and a stop treat them differently.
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
    // The member is emptied before the asynchronous release begins, so a second call finds nothing
    // and the handle is released once.
    auto handle = std::exchange(_preparedBackingTrack, std::nullopt);
    if (handle) unawaited(_releasePrepared(std::move(*handle)));
}

// Runs unawaited, so a failure has no caller to go to; it is logged and the playback state is
// unaffected.
QCoro::Task<void> LiveScreenController::_releasePrepared(PreparedLinkedAudioHandle handle) {
    try {
        auto release = _services.engine.releasePreparedLinkedAudio(std::move(handle));
        co_await std::move(release);
    } catch (...) {
        liveControllerLogger().warning("Failed to release prepared linked audio.",
                                       errorText(std::current_exception()));
    }
}

// Differs from _stop() in asking the engine for no fade-out and in leaving the remembered song
// number as it was. When nothing runs it returns early, which keeps a shown error message.
void LiveScreenController::handleExternalAudioStop() {
    if (!_state.isPlaying() && !_state.isStarting() && !_chainActive() && !_state.backingTrackPlaysOn())
        return;
    liveControllerLogger().info("External audio stop detected — resetting UI state.");
    _newPlayback();
    _chainToken.reset();
    _services.transport.stop();
    _forgetBackingTrackTail();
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

// Moves the song number that the next start resumes from, counted from 1, and only while stopped
// with a plan loaded. With no number remembered, next goes from 1 to 2 and previous gives 0, which
// is refused; in a setlist of 3 songs, next from 3 gives 4 and is refused too, so there is no
// wrapping around.
void LiveScreenController::_jumpSetlistSong(std::int64_t step) {
    if (_state.isPlaying() || _state.isTransitioning() || !_setlistPlan) return;
    const auto number = _rememberedSongNumber.value_or(1) + step;
    if (number < 1 || number > _setlistPlan->totalSongs) return;
    _rememberedSongNumber = number;
    _updateStoppedSongDisplay();
}

}  // namespace zentrik
