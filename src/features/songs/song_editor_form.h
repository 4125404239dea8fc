#pragma once

#include "core/domain/song.h"
#include "features/songs/file_deletion_queue.h"
#include "features/songs/form_validation.h"
#include "features/songs/song_editor_controller.h"
#include "features/songs/song_editor_form_state.h"

#include "async/timer.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

class LinkedAudioFileStorage;
class SongEditorSaveQueue;

// What a song editor form works with; all live as long as the process.
struct SongEditorFormServices {
    SongEditorController &controller;
    LinkedAudioFileStorage &storage;
    zt::async::TimerFactory &timers;
    SongEditorSaveQueue &saves;
};

// The song editor's form: the editable texts and values of one stored song,
// its working lists, and the auto-save. Every change restarts one 500 ms
// timer; when it runs out and every field passes, a save chain writes the
// song, rebuilds its beat map and then deletes the files the saved edits made
// obsolete. Leaving (leave() or destruction) writes the last values once more
// under looser checks. Chains run through the SongEditorSaveQueue, one at a
// time. Logs under "SongEditorForm".
class SongEditorForm final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(zentrik::SongEditorFormState state READ state NOTIFY stateChanged)
    // The accent overview's rows (every loop written out per pass), apart
    // from the state so that the grid is rebuilt only when they change, not
    // at every keystroke. Empty without beat patterns.
    Q_PROPERTY(QVariantList expandedBars READ expandedBars NOTIFY expandedBarsChanged)
public:
    static constexpr std::chrono::milliseconds autoSaveDelay{500};

    SongEditorForm(SongEditorFormServices services, QObject *parent = nullptr);
    ~SongEditorForm() override;

    const SongEditorFormState &state() const { return _state; }
    const QVariantList &expandedBars() const { return _expandedBars; }

    // The stored song as last emitted. A song with another id than the one
    // loaded is loaded into every field, which counts as an edit; the same
    // song only becomes the base of the next save (and a title renamed
    // elsewhere replaces a title text that still reads the old title).
    void setSong(Song song);
    const std::optional<Song> &song() const { return _song; }
    // A song is loaded and the form has not left: edits still count.
    bool isOpen() const { return _song.has_value() && !_left; }

    // Field edits.
    Q_INVOKABLE void setTitleText(const QString &text);
    // The BPM text; a whole number from 20 to 320 becomes the start tempo.
    Q_INVOKABLE void setStartBpmText(const QString &text);
    // From the slider (rounded) or the steps; always within 20..320.
    Q_INVOKABLE void setStartBpm(int bpm);
    Q_INVOKABLE void stepStartBpm(int direction);
    Q_INVOKABLE void setBeatsPerBar(int beatsPerBar);
    Q_INVOKABLE void setBeatUnit(int beatUnit);
    Q_INVOKABLE void setCountInEnabled(bool enabled);
    Q_INVOKABLE void setCountInBarsText(const QString &text);
    Q_INVOKABLE void setEndBarText(const QString &text);

    // List edits: add appends, replace swaps every record with its id in
    // place, delete removes the records with the id.
    void addTempoChange(SongTempoChange change);
    void replaceTempoChange(const SongTempoChange &change);
    Q_INVOKABLE void deleteTempoChange(const QString &id);
    void addLoop(SongLoop loop);
    void replaceLoop(const SongLoop &loop);
    Q_INVOKABLE void deleteLoop(const QString &id);
    void addSongEvent(SongEvent event);
    // Queues the previous event's custom cue file when the new one names another or none.
    void replaceSongEvent(const SongEvent &event);
    Q_INVOKABLE void deleteSongEvent(const QString &id);
    void addBeatPattern(SongBarBeatPattern pattern);
    void replaceBeatPattern(const SongBarBeatPattern &pattern);
    Q_INVOKABLE void deleteBeatPattern(const QString &id);
    // The linked-audio section's change callback.
    void setLinkedAudio(std::optional<LinkedAudioFile> linkedAudio);
    const std::optional<LinkedAudioFile> &linkedAudio() const { return _linkedAudio; }
    // The loop dialog's and the linked-audio editor's queue callback: the
    // file is deleted after the next auto-save that succeeds.
    void queueFileDeletion(std::string path) { _pendingFileDeletions.enqueue(std::move(path)); }
    const FileDeletionQueue &pendingFileDeletions() const { return _pendingFileDeletions; }
    // The backing track's offset field, kept by its section: its text is
    // checked with the form's own fields ("Offset", from 0 to `maximum` when
    // one is given), so that an invalid offset holds back the auto-save. None
    // while no file is attached.
    void setLinkedAudioOffsetField(std::optional<std::string> text, std::optional<std::int64_t> maximum);

    // validateIntField for the dialogs' QML: the error, or empty text; a
    // maximum that is not a number means none.
    Q_INVOKABLE QString intFieldError(const QString &value, const QString &label, qint64 minimum,
                                      const QVariant &maximum = {}) const;

    // The form as a song (see the texts' fallbacks), for the tempo map, the
    // accent grid and the loop dialog.
    Song draftSong() const;
    // The highest bar the dialogs accept.
    std::int64_t highestBar() const;
    // The beats per bar in force at the bar of the working song.
    std::int64_t beatsPerBarAtSongBar(std::int64_t bar) const;

    // Validates every field and shows the errors; true when all pass.
    bool validate();
    // Cancels a pending auto-save, saves now when the form is valid, and
    // completes when the save has finished (failures are only logged).
    QCoro::Task<void> flush();
    // The "Regenerate Beatmap" action: a flush, then a second rebuild;
    // reports through message().
    QCoro::Task<void> regenerate();
    Q_INVOKABLE void regenerateBeatmap();
    // Leaving the editor: when an edit or a load happened since the last
    // flush, saves the last values under the looser checks (title not
    // blank, end bar a whole number, count-in when on at least 1); deletes
    // no file. Later edits are ignored. Runs at most once.
    void leave();

signals:
    void stateChanged();
    void expandedBarsChanged();
    // A snack bar message.
    void message(const QString &text);

private:
    void syncFromSong();
    void scheduleAutoSave();
    void autoSave();
    void handleStartBpmChanged(std::int64_t bpm);
    SongDetails details() const;
    FormValidation currentValidation() const;
    void publish();
    template <typename Record>
    void addRecord(std::vector<Record> &list, Record record);
    template <typename Record>
    void replaceRecord(std::vector<Record> &list, const Record &record);
    template <typename Record>
    void deleteRecord(std::vector<Record> &list, const QString &id);

    SongEditorFormServices _services;
    zt::log::Logger _logger{"SongEditorForm"};
    std::optional<Song> _song;
    std::string _syncedSongId;
    std::string _titleText;
    std::string _startBpmText;
    std::string _countInBarsText;
    std::string _endBarText;
    std::int64_t _startBpm = 120;
    std::int64_t _beatsPerBar = 4;
    std::int64_t _beatUnit = 4;
    bool _countInEnabled = false;
    std::vector<SongTempoChange> _tempoChanges;
    std::vector<SongLoop> _loops;
    std::vector<SongEvent> _songEvents;
    std::vector<SongBarBeatPattern> _beatPatterns;
    std::optional<LinkedAudioFile> _linkedAudio;
    std::optional<std::string> _linkedAudioOffsetText;
    std::optional<std::int64_t> _linkedAudioOffsetMaximum;
    FileDeletionQueue _pendingFileDeletions;
    FormValidation _shownValidation;
    bool _isRegenerating = false;
    std::unique_ptr<zt::async::Timer> _autoSaveTimer;
    // Set by every scheduling, also once the timer has fired; cleared by a
    // flush and by leaving.
    bool _autoSaveTimerSet = false;
    bool _left = false;
    std::uint64_t _shutdownRegistration = 0;
    SongEditorFormState _state;
    QVariantList _expandedBars;
};

}  // namespace zentrik
