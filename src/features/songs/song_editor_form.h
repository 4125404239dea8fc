#pragma once

#include "core/domain/song.h"
#include "features/songs/file_deletion_queue.h"
#include "features/songs/form_validation.h"
#include "features/songs/song_editor_controller.h"
#include "features/songs/song_editor_form_state.h"
#include "features/songs/tile_list_model.h"
#include "kit/expanded_bars_model.h"

#include "async/timer.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

class AudioFileCleanup;
class SongEditorSaveQueue;

// What a song editor form works with; all live as long as the process.
struct SongEditorFormServices {
    SongEditorController &controller;
    AudioFileCleanup &cleanup;
    zt::async::TimerFactory &timers;
    SongEditorSaveQueue &saves;
};

// The song editor's form: the editable texts and values of one stored song,
// its working lists, and the auto-save. It belongs to that one song, and so
// does its queue of files to delete. Every edit restarts one 500 ms timer;
// when it runs out and every field passes, the song is checked by the write
// validator (a refusal shows its message in the state's saveError and keeps
// the edits), then a save chain writes it, rebuilds its beat map and then
// deletes the files the saved edits made obsolete. Loading the song is no
// edit: the form writes only what the user changed since the last load or
// successful save. Leaving (leave() or destruction) writes a pending edit once
// more under looser checks. Chains run through the SongEditorSaveQueue, one at
// a time. Logs under "SongEditorForm".
class SongEditorForm final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(zentrik::SongEditorFormState state READ state NOTIFY stateChanged)
    // The accent overview's rows (every loop written out per pass), apart
    // from the state so that only the rows in view are made, and only when
    // they change. Empty without beat patterns.
    Q_PROPERTY(zentrik::ExpandedBarsModel *expandedBars READ expandedBars CONSTANT)
    // The sections' tiles, apart from the state for the same reason: an edit
    // changes only the tiles it touches (typing the end bar, the last tempo
    // segment's title).
    Q_PROPERTY(zentrik::TileListModel *tempoMapTiles READ tempoMapTiles CONSTANT)
    Q_PROPERTY(zentrik::TileListModel *loopTiles READ loopTiles CONSTANT)
    Q_PROPERTY(zentrik::TileListModel *songEventTiles READ songEventTiles CONSTANT)
    Q_PROPERTY(zentrik::TileListModel *beatPatternTiles READ beatPatternTiles CONSTANT)
public:
    static constexpr std::chrono::milliseconds autoSaveDelay{500};

    SongEditorForm(SongEditorFormServices services, QObject *parent = nullptr);
    ~SongEditorForm() override;

    const SongEditorFormState &state() const { return _state; }
    ExpandedBarsModel *expandedBars() { return &_expandedBars; }
    TileListModel *tempoMapTiles() { return &_tempoMapTiles; }
    TileListModel *loopTiles() { return &_loopTiles; }
    TileListModel *songEventTiles() { return &_songEventTiles; }
    TileListModel *beatPatternTiles() { return &_beatPatternTiles; }

    // The stored song as last emitted. The first one is loaded into every
    // field. A later version of it (a save of this form, a rename in the
    // songs list, a restored backup) becomes the base of the next save and
    // replaces every field the user has not changed since the last load or
    // successful save; a text that already reads the stored value stays as
    // typed. A song with another id is ignored: a form edits one song.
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
    // file is deleted after the next auto-save that succeeds, unless a stored
    // record still names it.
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

    // Validates every field and shows the errors; true when all pass. Until
    // the next validation each field that shows an error shows the error of
    // its current text (none once it passes).
    bool validate();
    // An edit waits to be saved.
    bool hasPendingEdit() const;
    // Cancels a pending auto-save, saves a pending edit now when the form is
    // valid, and completes when the saves have finished (failures are shown
    // and logged, never raised).
    QCoro::Task<void> flush();
    // The "Regenerate Beatmap" action: a flush, then a second rebuild;
    // reports through message().
    QCoro::Task<void> regenerate();
    Q_INVOKABLE void regenerateBeatmap();
    // Leaving the editor: when an edit is pending, saves the last values
    // under the looser checks (title not blank, end bar a whole number,
    // count-in when on at least 1); deletes no file. Later edits are ignored.
    // Runs at most once.
    void leave();

signals:
    void stateChanged();
    // A snack bar message.
    void message(const QString &text);

private:
    // What the user edits, one flag of change each.
    enum Field : std::size_t {
        titleEdit,
        startBpmEdit,
        beatsPerBarEdit,
        beatUnitEdit,
        countInEdit,
        endBarEdit,
        tempoChangesEdit,
        loopsEdit,
        songEventsEdit,
        beatPatternsEdit,
        linkedAudioEdit,
        fieldCount
    };

    // Loads the song's values into every field the user has not changed.
    void syncFromSong(bool everyField);
    void edited(Field field);
    void scheduleAutoSave();
    // Saves a pending edit (or, when forced, the form as it is) when every
    // field and the write validator pass.
    void autoSave(bool forced = false);
    void saveSucceeded(std::uint64_t editsSaved);
    void saveFailed(const QString &message);
    void handleStartBpmChanged(std::int64_t bpm);
    SongDetails details() const;
    FormValidation currentValidation() const;
    void publish();
    // Each replaces the list, marks the field edited and publishes.
    template <typename Record>
    void addRecord(std::vector<Record> &list, Field field, Record record);
    template <typename Record>
    void replaceRecord(std::vector<Record> &list, Field field, const Record &record);
    template <typename Record>
    void deleteRecord(std::vector<Record> &list, Field field, const QString &id);

    SongEditorFormServices _services;
    std::optional<Song> _song;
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
    // The write validator's or the database's refusal of the last save, shown
    // until a save passes.
    QString _saveError;
    bool _isRegenerating = false;
    std::unique_ptr<zt::async::Timer> _autoSaveTimer;
    // Edits are numbered; each field holds the number of its last edit not
    // yet saved, 0 when it has none.
    std::uint64_t _editCount = 0;
    std::array<std::uint64_t, fieldCount> _unsavedEdit{};
    bool _left = false;
    std::uint64_t _editorRegistration = 0;
    SongEditorFormState _state;
    ExpandedBarsModel _expandedBars;
    TileListModel _tempoMapTiles;
    TileListModel _loopTiles;
    TileListModel _songEventTiles;
    TileListModel _beatPatternTiles;
};

}  // namespace zentrik
