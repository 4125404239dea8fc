#pragma once

#include "core/domain/setlist.h"
#include "core/domain/song.h"
#include "core/files/audio_file_cleanup.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"
#include "features/setlists/setlist_details_watch.h"
#include "features/setlists/setlist_list_state.h"
#include "features/setlists/song_choices.h"

#include "async/keyed_turns.h"
#include "async/subscription.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Every change of a setlist: create, rename, delete, add songs, reorder and
// flag items, and edit their transition steps. Each change of an existing
// setlist reads the stored copy by id, changes it and saves it whole, so a
// stale screen copy never overwrites a newer stored change. Changes of one
// setlist run one after another in the order they were asked for (a double
// click on "Move up" moves twice). A cue file that a change drops is deleted
// after the save succeeded, when no stored record names it any more.
//
// Failures (a missing setlist or item, a refused save, a database error)
// propagate from the tasks; the QML forms report them to the "Zone" log.
// Also publishes the list of all setlists for the list screen. UI thread; the
// collaborators outlive the controller.
class SetlistsScreenController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the setlists controller.")
    Q_PROPERTY(zentrik::SetlistListState listState READ listState NOTIFY listStateChanged)

public:
    using UuidGenerator = std::function<std::string()>;

    SetlistsScreenController(SetlistRepository &setlists, SongRepository &songs,
                             LinkedAudioFileStorage &storage, UuidGenerator newUuid,
                             QObject *parent = nullptr);
    ~SetlistsScreenController() override;

    const SetlistListState &listState() const { return _listState; }

    QCoro::Task<void> createSetlist(std::string title);
    QCoro::Task<void> renameSetlist(std::string setlistId, std::string title);
    // Deletes the setlist, then the cue files of its steps.
    QCoro::Task<void> deleteSetlist(std::string setlistId);
    // A new item with the song's current title, both flags on, no steps.
    QCoro::Task<void> addSongToSetlist(std::string setlistId, std::string songId, std::string songTitle);
    QCoro::Task<void> moveSetlistItem(std::string setlistId, std::int64_t fromIndex, std::int64_t toIndex);
    // An omitted flag keeps its stored value.
    QCoro::Task<void> updateSetlistItemPlaybackFlags(std::string setlistId, std::string itemId,
                                                     std::optional<bool> playbackEnabled,
                                                     std::optional<bool> playAttachedAudio);
    // `replacedFiles`: files the step's dialog replaced, deleted after the save.
    QCoro::Task<void> addTransitionStep(std::string setlistId, std::string itemId, SetlistTransitionStep step,
                                        std::vector<std::string> replacedFiles = {});
    // Replaces the step with the same id (no match: the steps are saved
    // unchanged). The stored step's former cue file is deleted after the
    // save when the new step no longer uses it.
    QCoro::Task<void> updateTransitionStep(std::string setlistId, std::string itemId,
                                           SetlistTransitionStep step,
                                           std::vector<std::string> replacedFiles = {});
    // Removes the stored step with that id, then deletes its cue file.
    QCoro::Task<void> removeTransitionStep(std::string setlistId, std::string itemId, std::string stepId);
    QCoro::Task<void> reorderTransitionStep(std::string setlistId, std::string itemId, std::int64_t fromIndex,
                                            std::int64_t toIndex);
    // A new step with a new id; stores nothing.
    SetlistTransitionStep createTransitionStep(SetlistTransitionStepType type, std::int64_t value,
                                               std::optional<AudioCue> audioCue = std::nullopt) const;

    // The QML forms: started at once, failures go to the "Zone" log; `onDone`
    // (optional) runs after success.
    Q_INVOKABLE void create(const QString &title, const QJSValue &onDone);
    Q_INVOKABLE void rename(const QString &setlistId, const QString &title);
    Q_INVOKABLE void remove(const QString &setlistId, const QJSValue &onDone);
    Q_INVOKABLE void addSong(const QString &setlistId, const QString &songId, const QString &songTitle);
    Q_INVOKABLE void moveItem(const QString &setlistId, qint64 fromIndex, qint64 toIndex);
    Q_INVOKABLE void setPlaybackEnabled(const QString &setlistId, const QString &itemId, bool enabled);
    Q_INVOKABLE void setPlayAttachedAudio(const QString &setlistId, const QString &itemId, bool enabled);
    Q_INVOKABLE void removeStep(const QString &setlistId, const QString &itemId, const QString &stepId);
    Q_INVOKABLE void moveStep(const QString &setlistId, const QString &itemId, qint64 fromIndex,
                              qint64 toIndex);
    // A new watch of one setlist for an editor screen (owned by QML).
    Q_INVOKABLE zentrik::SetlistDetailsWatch *watchSetlist(const QString &setlistId);
    // A new watch of all songs for the song browser (owned by QML).
    Q_INVOKABLE zentrik::SongChoices *watchSongs();

    // Runs a task for QML: `onDone` after success, a failure to the zone.
    void runForQml(QCoro::Task<void> task, QJSValue onDone = QJSValue());

signals:
    void listStateChanged();

private:
    using Change = std::function<Setlist(const Setlist &)>;
    using ItemChange = std::function<SetlistItem(const SetlistItem &)>;

    // In the setlist's turn: re-reads the stored copy, applies the change and saves it.
    QCoro::Task<void> changeSetlist(std::string setlistId, Change change);
    QCoro::Task<void> changeItem(std::string setlistId, std::string itemId, ItemChange change);
    QCoro::Task<void> deleteUnusedFiles(std::vector<std::string> paths);

    SetlistRepository &_setlists;
    SongRepository &_songs;
    UuidGenerator _newUuid;
    zt::log::Logger _logger{"SetlistsScreenController"};
    AudioFileCleanup _cleanup;
    zt::async::KeyedTurns _turns;
    SetlistListState _listState;
    zt::async::Subscription _listSubscription;
};

}  // namespace zentrik
