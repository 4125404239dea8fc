/*
 * Gives QML plain blocking calls over the feature's asynchronous ones: saves and deletes go
 * through QCoro::waitFor, which runs an event loop until the task is done. The songs list and the
 * editor are built on the same repository, cleanup and active-song holder, so a song stored
 * through the bench is there for both. Edits are saved on fake time, so they wait until advance()
 * moves the clock.
 */
#include "songs_test_bench.h"

#include <QCoreApplication>

namespace zentrik::testing {

namespace {

Song songOf(const QString &id, const QString &title, std::int64_t seconds) {
    return SongsScreenController::newSong(id.toStdString(), title.toStdString(),
                                          DateTime(std::chrono::seconds(seconds)));
}

// Enough for the pulse cues; a voice cue also needs its text, so addRichSong builds that one
// itself.
AudioCue cue(AudioCueType type) {
    return AudioCue({.type = type, .volumePercent = 80});
}

}  // namespace

// _list and _editor are declared last in the class, so the members passed to them here are built
// before them and destroyed after them.
SongsTestBench::SongsTestBench(QObject *parent)
    : QObject(parent),
      _list(std::make_unique<SongsScreenController>(SongsScreenController::Services{
          .songs = _songs, .cleanup = _cleanup, .activeEditorSong = _active})),
      _editor(std::make_unique<SongEditorDependencies>(
          _songs, SongEditorFormServices{_controller, _cleanup, _clock, _saves}, _active, _liveViewContext)) {
}

SongsTestBench::~SongsTestBench() {
    // Editors closed with the engine still save: the chains end while the
    // repository and the queue they use still live.
    QCoro::waitFor(_saves.whenIdle());
}

void SongsTestBench::reset() {
    for (const Song &song : _songs.songs()) QCoro::waitFor(_songs.deleteSong(song.id()));
    _active.clear();
}

void SongsTestBench::addSong(const QString &id, const QString &title, int secondsSinceEpoch) {
    QCoro::waitFor(_songs.saveSong(songOf(id, title, secondsSinceEpoch)));
}

void SongsTestBench::addRichSong(const QString &id, const QString &title) {
    using enum AccentLevel;
    // The prefix keeps part ids apart between rich songs: "rich" gives "rich-t1", "rich-e1" and so
    // on.
    const std::string p = id.toStdString() + "-";
    const SongLoopAlternativeEnding ending(
        {p + "a2", 2, 2, {}, {SongEvent({p + "ae", 1, "Ending", cue(AudioCueType::lowPulse), 0})}, {}});
    // Tempo changes and events are listed out of bar order, so code that shows them in order has
    // to sort them. The beat patterns start where the tempo changes do, with one accent per beat:
    // four at bar 9 in 4/4, three at bar 17 in 3/4. Change them together.
    QCoro::waitFor(_songs.saveSong(
        songOf(id, title, 1700000000)
            .copyWith({
                .startBpm = 96,
                .tempoChanges = std::vector{SongTempoChange({p + "t2", 17, 132, 3, 4}),
                                            SongTempoChange({p + "t1", 9, 108, 4, 4})},
                .loops = std::vector{SongLoop({p + "l1", 5, 8, 1, {ending}})},
                .songEvents =
                    std::vector{SongEvent({p + "e2", 17, "Chorus", cue(AudioCueType::highPulse), 2}),
                                SongEvent({p + "e1", 1, "Intro", std::nullopt, 0}),
                                SongEvent({p + "e3", 25, "Bridge",
                                           AudioCue({.type = AudioCueType::voice,
                                                     .voiceText = "Bridge",
                                                     .volumePercent = 100}),
                                           1})},
                .beatPatterns =
                    std::vector{SongBarBeatPattern(
                                    {p + "p1", 9, {high, normal, normal, normal}, Subdivision::two, 2}),
                                SongBarBeatPattern({p + "p2", 17, {high, low, mute}, Subdivision::one, {}})},
            })));
}

void SongsTestBench::addSongs(int count) {
    // All but the last song are put in directly, and the last goes through addSong, which gives
    // the single notification. A count of 3 puts song-0 and song-1, then saves song-2; a count of
    // 0 or less stores nothing.
    for (int n = 0; n + 1 < count; ++n)
        _songs.put(
            songOf(QStringLiteral("song-%1").arg(n), QStringLiteral("Song %1").arg(n), 1700000000 + n));
    if (count > 0)
        addSong(QStringLiteral("song-%1").arg(count - 1), QStringLiteral("Song %1").arg(count - 1),
                1700000000 + count - 1);
}

void SongsTestBench::deleteSong(const QString &id) {
    QCoro::waitFor(_songs.deleteSong(id.toStdString()));
}

QString SongsTestBench::storedTitle(const QString &id) const {
    for (const Song &song : _songs.songs()) {
        if (song.id() == id.toStdString()) return QString::fromStdString(song.title());
    }
    return {};
}

// Gives 0 for an id that is not stored.
int SongsTestBench::storedStartBpm(const QString &id) const {
    for (const Song &song : _songs.songs()) {
        if (song.id() == id.toStdString()) return static_cast<int>(song.startBpm());
    }
    return 0;
}

int SongsTestBench::saveCount() const {
    return static_cast<int>(_songs.saveCount());
}

QString SongsTestBench::activeSongId() const {
    return _active.value() ? QString::fromStdString(_active.value()->id()) : QString();
}

// An unknown id leaves the active song as it was; it does not clear it.
void SongsTestBench::setActiveSong(const QString &id) {
    for (const Song &song : _songs.songs()) {
        if (song.id() == id.toStdString()) _active.set(song);
    }
}

// The order matters: moving the clock fires the timers that start saves, the wait lets those saves
// finish, and processing events delivers what they queued, so QML can check the result right after
// the call.
void SongsTestBench::advance(int milliseconds) {
    _clock.advance(std::chrono::milliseconds(milliseconds));
    QCoro::waitFor(_saves.whenIdle());
    QCoreApplication::processEvents();
}

}  // namespace zentrik::testing
