#pragma once

// The state machine behind the live screen. It plays what the live-view
// context names: the free metronome (with interval training), one song along
// its stored beat map with its backing track and bar cues, or a setlist
// segment by segment with its transition steps. It owns one LiveScreenState,
// drives the click through the transport and plays cues and backing tracks
// through the audio engine. UI thread only.
//
// One playback at a time: every start and stop takes a new playback token,
// and each asynchronous step of a start, a plan load or a segment handover
// goes on only while its token is current, so a step of an older playback
// ends silently. From Play until the click sounds the state is starting, and
// Play is ignored (cancelStart() ends a start that hangs); while a handover of
// a running playback waits, Play acts as Stop. The screen cannot be left
// during either. Every start, stop and context change first fades out the
// backing tracks and cues that the earlier run left sounding.
//
// A setlist's plan and the song number where its next start resumes belong
// to that setlist: opening another setlist or a song forgets them.
//
// The operations are split by concern: lifecycle, Play and Stop here and in
// live_screen_controller.cpp; song playback and ticks in
// live_song_playback.cpp; interval training in live_interval_training.cpp;
// setlists and preloading in live_setlist_playback.cpp.

#include "async/clock.h"
#include "async/timer.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/playback/audio_engine.h"
#include "core/playback/foreground_playback_service.h"
#include "core/repositories/song_repository.h"
#include "features/live/live_metronome_transport.h"
#include "features/live/live_playback_plan_loader.h"
#include "features/live/live_playback_sources.h"
#include "features/live/live_screen_state.h"
#include "features/live/live_view_context.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace zentrik {

class LiveScreenController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the provider container.")
    Q_PROPERTY(zentrik::LiveScreenState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool transitionsEnabled READ transitionsEnabled WRITE setTransitionsEnabled NOTIFY
                   transitionsEnabledChanged)

public:
    struct Services {
        LiveViewContextNotifier &context;
        LiveMetronomeTransport &transport;
        IAudioEngine &engine;
        LivePlaybackPlanLoader &planLoader;
        SongRepository &songs;
        LinkedAudioPathRepairService &pathRepair;
        ForegroundPlaybackService &foreground;
        const MetronomeSettingsSource &metronome;
        const MixerVolumeFactors &mixer;
        // The interval-training stopwatch and the 1 s timers.
        const zt::async::Clock &clock;
        zt::async::TimerFactory &timers;
    };

    // Follows the context from now on and starts preloading for it.
    explicit LiveScreenController(Services services, QObject *parent = nullptr);
    ~LiveScreenController() override;

    const LiveScreenState &state() const { return _state; }
    bool transitionsEnabled() const { return _transitionsEnabled; }
    void setTransitionsEnabled(bool enabled);

    // Play and Stop.
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void jumpToNextSetlistSong();
    Q_INVOKABLE void jumpToPreviousSetlistSong();
    // Ends a start that is still pending (Escape, or the close button, while
    // the screen shows "Starting..."): back to idle, saying so.
    Q_INVOKABLE void cancelStart();
    // An audio interruption has already silenced the engine: back to idle.
    void handleExternalAudioStop();
    // When the application lets the controller go: releases a prepared
    // backing track and silences every sound, without waiting.
    void releaseAudio();

    // The operations behind the invokables, for callers that wait.
    QCoro::Task<void> togglePlaybackAsync();
    QCoro::Task<void> advanceSetlistTransition();

signals:
    void stateChanged();
    void transitionsEnabledChanged();

private:
    using Token = std::uint64_t;
    // What runs once when a count-in reaches the first song bar.
    enum class SongPhaseAction { startSong, endCountInSegment };

    // Lifecycle, Play and Stop (live_screen_controller.cpp).
    void _setState(LiveScreenState state);
    void _update(const LiveScreenStateChanges &changes) { _setState(_state.copyWith(changes)); }
    LiveScreenState _initialStateFromContext(const LiveViewContext &context) const;
    void _onContextChanged();
    // The idle screen of the context: its state, the song that Play starts,
    // and the preloading of its files.
    void _showContext(const LiveViewContext &context);
    QCoro::Task<void> _loadSetlistInitialState(LiveViewContext context);
    // Whether an asynchronous step begun for the idle screen of `context` may still change it.
    bool _showsIdle(const LiveViewContext &context) const;
    void _forgetSetlistPosition();
    QCoro::Task<void> _startPlayback(Token token);
    QCoro::Task<void> _startMetronome(Token token);
    // A new token: every step of an older playback ends silently from now on.
    Token _newPlayback();
    bool _isCurrent(Token token) const { return token == _token; }
    bool _chainActive() const { return _chainToken && *_chainToken == _token; }
    // Marks the chain of one playback as pending while it lives: Play then
    // acts as Stop, and the screen cannot be left. A stop or a newer playback
    // ends the mark.
    class ChainScope {
    public:
        ChainScope(LiveScreenController &controller, Token token);
        ~ChainScope();
        ChainScope(const ChainScope &) = delete;
        ChainScope &operator=(const ChainScope &) = delete;

    private:
        LiveScreenController &_controller;
        Token _token;
    };
    // The failure path of song and setlist starts: logged and stopped, unless
    // the playback has been stopped or replaced meanwhile.
    void _handleStartFailure(Token token, std::exception_ptr error);
    void _stop();
    // Stops the click and fades out what the earlier run left sounding.
    QCoro::Task<void> _silenceEarlierRun();
    void _cleanupPlaybackState();
    void _releasePreparedBackingTrack();
    QCoro::Task<void> _releasePrepared(PreparedLinkedAudioHandle handle);
    LiveScreenStateChanges _idleChanges() const;
    void _jumpSetlistSong(std::int64_t step);

    // Song playback and ticks (live_song_playback.cpp).
    QCoro::Task<void> _startSongPlaybackPlan(Token token, Song song, SongBeatmap beatmap,
                                             bool playLinkedAudio, std::optional<std::string> title,
                                             std::optional<std::int64_t> index,
                                             std::optional<std::int64_t> total);
    QCoro::Task<void> _prepareCurrentSongLinkedAudio(Token token, Song song);
    QCoro::Task<void> _startActualSongPlayback(Token token, std::int64_t startBar,
                                               std::optional<std::string> title,
                                               std::optional<std::int64_t> index,
                                               std::optional<std::int64_t> total,
                                               std::optional<std::string> transitionMessage);
    std::vector<MetronomeClickEngineConfig> _beatmapTransportSequence(std::int64_t startBar) const;
    LiveMetronomeTransportConfig _transportConfig(std::int64_t bpm, std::int64_t beatsPerBar,
                                                  std::int64_t beatUnit, Subdivision subdivision,
                                                  std::vector<AccentLevel> accents) const;
    const SongBeatmapEntry &_entryAt(std::int64_t playbackBar) const;
    void _handleTick(Token token, const MetronomeBeatTick &tick);
    void _enterSongPlaybackPhase();
    void _scheduleBackingTrack();
    QCoro::Task<void> _playPrepared(PreparedLinkedAudioHandle handle, std::int64_t frame);
    void _scheduleBarCues(std::int64_t shownBar);
    void _triggerSongEventsForBar(const SongBeatmapEntry &entry);
    LiveEventPair _resolveLiveEventsForTick(const SongBeatmapEntry *entry, std::int64_t bpm) const;
    void _stopAfterSongEnd();
    // After a single song's end: Play offers Stop while its backing track sounds on.
    void _followBackingTrackTail();
    void _forgetBackingTrackTail();
    // The song that Play starts, or that plays, for the backing-track warning.
    void _showSong(std::optional<Song> song);
    void _markBackingTrack(const Song &song, bool playable);

    // Interval training (live_interval_training.cpp).
    void _checkIntervalSettings() const;
    void _startIntervalTimerIfNeeded();
    void _stopIntervalTimer();
    void _updateIntervalCountdown();
    std::optional<std::int64_t> _intervalRemainingSeconds(
        const std::optional<IntervalSettings> &settings) const;
    std::optional<std::int64_t> _maxDurationRemainingSeconds(
        const std::optional<IntervalSettings> &settings) const;
    std::chrono::microseconds _stopwatchElapsed() const;
    void _armIntervalStep();
    void _applyPendingIntervalStep();

    // Setlists and preloading (live_setlist_playback.cpp).
    QCoro::Task<void> _startSetlistPlayback(Token token, Setlist setlist);
    QCoro::Task<void> _startCurrentSetlistSegment(Token token);
    QCoro::Task<void> _advanceToNextSetlistSegment(Token token);
    void _advanceSetlistSong();
    QCoro::Task<void> _runHandover(bool silenceFirst);
    void _startWaitCountdown(Token token, std::int64_t seconds);
    void _cancelWaitTimer();
    void _updateStoppedSongDisplay();
    QCoro::Task<void> _preloadContextLinkedAudio(LiveViewContext context);
    QCoro::Task<void> _preloadSetlistWindow(Setlist setlist);
    QCoro::Task<void> _preloadSongAssets(Song song, bool withBackingTrack);
    QCoro::Task<void> _preloadAudioCueFile(AudioCue cue);
    QCoro::Task<void> _preloadSongLinkedAudio(Song song);

    Services _services;
    LiveScreenState _state;
    bool _transitionsEnabled = true;

    Token _token = 0;
    std::optional<Token> _chainToken;

    // Setlist playback; the plan and the remembered song number are kept by stops.
    std::optional<Setlist> _currentSetlist;
    std::optional<SetlistPlaybackPlan> _setlistPlan;
    std::optional<std::size_t> _segmentIndex;
    std::optional<std::int64_t> _rememberedSongNumber;
    // The setlist the plan and the remembered number belong to.
    std::optional<std::string> _positionSetlistId;
    std::unique_ptr<zt::async::Timer> _waitTimer;
    std::int64_t _waitRemaining = 0;

    // Song playback.
    std::optional<Song> _currentSong;
    std::optional<SongBeatmap> _beatmap;
    bool _countingIn = false;
    std::optional<std::int64_t> _firstSongBar;
    bool _songPhaseEntered = false;
    std::optional<SongPhaseAction> _songPhaseAction;
    // The segment a count-in flows into: it becomes current at the first song bar.
    std::optional<std::size_t> _songPhaseSegment;
    bool _playBackingTrack = false;
    std::optional<PreparedLinkedAudioHandle> _preparedBackingTrack;
    // The backing track this run started, followed after the song's end.
    std::optional<PreparedLinkedAudioHandle> _startedBackingTrack;
    std::unique_ptr<zt::async::Timer> _tailTimer;
    std::optional<std::int64_t> _lastTickBar;
    // The playback bar that the click's bar 1 plays, and the click's next bar
    // whose cues are still to be placed.
    std::int64_t _clickStartBar = 1;
    std::int64_t _nextCueBar = 1;

    // The song that Play starts or that plays, and the backing-track files
    // (by their stored path) that could not be loaded.
    std::optional<Song> _shownSong;
    std::set<std::string> _unplayableBackingTracks;

    // Files handed to the engine for preloading (kept).
    std::set<std::string> _preloadedFiles;

    // Interval training.
    std::unique_ptr<zt::async::Timer> _intervalTimer;
    std::optional<std::chrono::microseconds> _stopwatchStart;
    std::int64_t _intervalsPassed = 0;
    bool _pendingIntervalStep = false;
    // A tempo step handed to the click whose bar 1 has not been shown yet.
    bool _intervalStepArmed = false;
};

}  // namespace zentrik
