#pragma once

#include "core/domain/date_time.h"
#include "core/domain/song.h"
#include "core/domain/song_summary.h"
#include "features/live/live_view_context.h"
#include "features/songs/record_ids.h"

#include "log/logger.h"
#include "sqlite/watch.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

class AudioFileCleanup;
class SongRepository;

// One row of the songs list.
class SongListRow {
    Q_GADGET
    Q_PROPERTY(QString songId MEMBER songId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString songId;
    QString title;
    QString subtitle;  // "120 BPM · 4/4"
};

// The songs list as the list stream last delivered it.
class SongsListState {
    Q_GADGET
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(QString errorText MEMBER errorText CONSTANT)
    Q_PROPERTY(QVariantList rows MEMBER rows CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)
public:
    bool isLoading = true;
    QString errorText;  // "Error: …" when the stream failed
    QVariantList rows;  // SongListRow values, newest first
    bool isEmpty() const { return !isLoading && errorText.isEmpty() && rows.isEmpty(); }
};

// The songs list: follows every stored song, creates songs with fixed
// defaults, renames and deletes them (with the audio files the deleted song
// named inside the application's storage that no other stored record still
// names), and clears the active editor
// song when it deletes it. Repository failures are not caught: they end the
// flow and reach the zone's log. Logs under "SongsScreenController".
class SongsScreenController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(zentrik::SongsListState state READ state NOTIFY stateChanged)
public:
    struct Services {
        SongRepository &songs;
        AudioFileCleanup &cleanup;
        ActiveEditorSongHolder &activeEditorSong;
        RecordIdGenerator newId = newRandomRecordId;
        std::function<DateTime()> now = [] {
            return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
        };
    };

    explicit SongsScreenController(Services services, QObject *parent = nullptr);

    const SongsListState &state() const { return _state; }

    // A new song of 120 BPM, 4/4, 2 count-in bars and 32 bars under the title
    // as given, then its beat map.
    QCoro::Task<void> createSong(std::string title);
    // The stored song under the title trimmed; its beat map stays. Only a
    // song still stored is written, and from its stored version.
    QCoro::Task<void> renameSong(std::string songId, std::string title);
    // A new song as the list creates it: 120 BPM, 4/4, 2 count-in bars, 32
    // bars, nothing else.
    static Song newSong(std::string id, std::string title, DateTime createdAt);
    // Deletes the song, then starts deleting its files without waiting.
    QCoro::Task<void> deleteSong(std::string songId);
    // The delete flow after the confirmation: deleteSong, then the active
    // editor song is cleared when it is the deleted one.
    QCoro::Task<void> deleteConfirmed(std::string songId);

    // The flows of the view (unawaited).
    Q_INVOKABLE void create(const QString &title);
    Q_INVOKABLE void rename(const QString &songId, const QString &title);
    Q_INVOKABLE void remove(const QString &songId);
    // The name dialog's text trimmed, or empty when it holds only blanks.
    Q_INVOKABLE QString nameFromInput(const QString &text) const;
    // The delete confirmation's text for the song.
    Q_INVOKABLE QString deleteQuestion(const QString &title) const;

signals:
    void stateChanged();

private:
    void showSongs(const std::vector<SongSummary> &songs);
    void cleanupSongAudioFiles(const Song &song);

    Services _services;
    zt::log::Logger _logger{"SongsScreenController"};
    SongsListState _state;
    zt::sqlite::Subscription _subscription;
};

}  // namespace zentrik

Q_DECLARE_METATYPE(zentrik::SongListRow)
Q_DECLARE_METATYPE(zentrik::SongsListState)
