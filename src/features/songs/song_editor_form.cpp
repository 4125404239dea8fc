/*
 * Holds the working copy of one song and carries it from typed text to storage. A setter changes a
 * field, numbers the edit, restarts the timer and publishes; when the timer fires, the form is
 * validated and a snapshot of its values goes to the save queue as a coroutine chain. The chain
 * reports back, which clears the edits it covered or shows the refusal. The stored song returns
 * through setSong and refreshes the fields without a pending edit. Chains may outlive the form, so
 * they hold copies and reach it through a QPointer.
 */
#include "features/songs/song_editor_form.h"

#include "core/domain/song_playback_length.h"
#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "core/files/audio_file_cleanup.h"
#include "core/timing/tempo_map_evaluator.h"
#include "features/songs/song_editor_save_queue.h"
#include "features/songs/song_editor_texts.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include "async/guarded.h"
#include "async/unawaited.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace zentrik {
namespace {

// Used when count-in is switched on without a usable number, and when its text does not parse
// while it is on.
constexpr std::int64_t defaultCountInBars = 2;

// These keys tie currentValidation, which records errors under them, to publish, which looks them
// up. A new key must also join the list in publish, or its error is dropped before it is shown.
const char *const titleField = "title";
const char *const startBpmField = "startBpm";
const char *const countInBarsField = "countInBars";
const char *const endBarField = "endBar";
const char *const linkedAudioOffsetField = "linkedAudioOffset";

const char *const savePrefix = "Changes not saved: ";

std::string toText(const QString &text) {
    return text.toStdString();
}

// What the user reads when a save is refused: the write validator's message
// (with the field it names), else the error's text.
QString refusalText(const std::exception &error) {
    // For an InvalidArgumentError named "endBar" with the message "must be positive", the result
    // is "Changes not saved: endBar must be positive". A message that already starts with the name
    // does not get it twice.
    std::string text = error.what();
    if (const auto *invalid = dynamic_cast<const InvalidArgumentError *>(&error)) {
        text = invalid->message();
        if (invalid->name() && !text.starts_with(*invalid->name())) text = *invalid->name() + " " + text;
    }
    return QString::fromUtf8(savePrefix) + QString::fromStdString(text);
}

// The auto-save chain: write, rebuild, and only then delete the files queued
// when the form was read, except any a stored record still names. The form
// hears of the outcome, if it is still there.
QCoro::Task<void> autoSaveChain(SongEditorController &controller, AudioFileCleanup &cleanup, Song song,
                                SongDetails details, std::vector<std::string> deletions,
                                std::function<void(std::optional<QString>)> report) {
    const zt::log::Logger logger("SongEditorForm");
    // The id is copied first, because the song is moved into the save and the rebuild still needs
    // it.
    const std::string songId = song.id();
    try {
        co_await controller.saveSongDetails(std::move(song), std::move(details));
        co_await controller.regenerateBeatmap(songId);
    } catch (const std::exception &error) {
        logger.warning("Auto-save failed.", error.what());
        // Returning here skips the cleanup, so a failed write or rebuild deletes no file. If the
        // rebuild failed, the song itself has already been written, yet its edits still count as
        // unsaved.
        report(refusalText(error));
        co_return;
    }
    // Reported before the files are deleted, so the form clears its pending edits without waiting
    // for the disk.
    report(std::nullopt);
    // Awaited, so that the queue is idle only once the files are gone (the
    // form does not wait; a quit does). Failures are logged, never raised.
    co_await cleanup.deleteUnused(std::move(deletions), logger.name(), "Failed to delete linked audio file.");
}

// The chain for a form that is going away: it takes no report callback and no list of files, and a
// failure ends in the log.
QCoro::Task<void> leaveSaveChain(SongEditorController &controller, Song song, SongDetails details) {
    const std::string songId = song.id();
    try {
        co_await controller.saveSongDetails(std::move(song), std::move(details));
        co_await controller.regenerateBeatmap(songId);
    } catch (const std::exception &error) {
        zt::log::Logger("SongEditorForm").warning("Dispose auto-save failed.", error.what());
    }
}

// Turns records into tiles through two text functions, keeping the order given. The record's id
// serves as both key and record id, unlike the tempo map's tiles, which publish keys by start bar.
template <typename Record>
std::vector<SongEditorTile> tilesOf(const std::vector<Record> &records, std::string (*title)(const Record &),
                                    std::string (*subtitle)(const Record &)) {
    std::vector<SongEditorTile> tiles;
    for (const Record &record : records) {
        const QString id = QString::fromStdString(record.id());
        tiles.push_back(SongEditorTile{.key = id,
                                       .recordId = id,
                                       .title = QString::fromStdString(title(record)),
                                       .subtitle = QString::fromStdString(subtitle(record)),
                                       .hasMenu = true});
    }
    return tiles;
}

}  // namespace

SongEditorForm::SongEditorForm(SongEditorFormServices services, QObject *parent)
    : QObject(parent), _services(services), _autoSaveTimer(services.timers.createOneShot()) {
    // Both callbacks capture the bare this, so the registration must end before the form does;
    // leave() ends it, and the destructor calls leave().
    _editorRegistration = _services.saves.registerEditor(
        {.saveNow = [this] { zt::async::unawaited(flush()); }, .leaveNow = [this] { leave(); }});
    // Gives the state its first values before a song is loaded; publish therefore has to cope with
    // an empty _song.
    publish();
}

SongEditorForm::~SongEditorForm() {
    // Does nothing if the form has left already. Otherwise the last values are read here, while
    // the members still exist.
    leave();
}

void SongEditorForm::setSong(Song song) {
    if (_left) return;
    if (!_song) {
        // The first song fills every field. From then on its id is fixed, and a later version is
        // taken in only when it differs from the one held.
        _song = std::move(song);
        syncFromSong(true);
    } else if (song.id() == _song->id() && song != *_song) {
        _song = std::move(song);
        syncFromSong(false);
    }
    publish();
}

// A text that already reads the stored value stays as typed ("Abc " for the
// stored "Abc"), so that a save's own echo never moves what is being typed.
void SongEditorForm::syncFromSong(bool everyField) {
    const Song &song = *_song;
    // A field with an unsaved edit number keeps the user's value, while the others follow the
    // stored song. The first load overrides this for every field.
    const auto unchanged = [&](Field field) { return everyField || _unsavedEdit[field] == 0; };
    if (unchanged(titleEdit) && (everyField || trimWhitespace(_titleText) != song.title()))
        _titleText = song.title();
    // The text is compared as well as the number: an unfinished "12" leaves _startBpm at 120 and
    // marks no edit, so a newer version of the song turns the text back into "120".
    if (unchanged(startBpmEdit) &&
        (everyField || _startBpm != song.startBpm() || bpmFromText(_startBpmText) != song.startBpm())) {
        _startBpm = song.startBpm();
        _startBpmText = std::to_string(song.startBpm());
    }
    if (unchanged(beatsPerBarEdit)) _beatsPerBar = song.beatsPerBar();
    if (unchanged(beatUnitEdit)) _beatUnit = song.beatUnit();
    // Compares the count-in that would be saved, not the raw text. With count-in off and "4" still
    // in the text, details() gives 0; a stored 0 then matches, and the "4" stays for switching it
    // on again.
    if (unchanged(countInEdit) && (everyField || details().countInBars != song.countInBars())) {
        _countInEnabled = song.countInBars() > 0;
        _countInBarsText =
            _countInEnabled ? std::to_string(song.countInBars()) : std::to_string(defaultCountInBars);
    }
    // Text that is no number parses to an empty optional, which is unequal to any end bar, so it
    // is replaced too.
    if (unchanged(endBarEdit) && (everyField || parseWholeNumber(_endBarText) != song.endBar()))
        _endBarText = std::to_string(song.endBar());
    if (unchanged(tempoChangesEdit)) _tempoChanges = song.tempoChanges();
    if (unchanged(loopsEdit)) _loops = song.loops();
    if (unchanged(songEventsEdit)) _songEvents = song.songEvents();
    if (unchanged(beatPatternsEdit)) _beatPatterns = song.beatPatterns();
    if (unchanged(linkedAudioEdit)) _linkedAudio = song.linkedAudio();
}

void SongEditorForm::edited(Field field) {
    // Numbers start at 1, which leaves 0 free to mean "no unsaved edit". They rise across all
    // fields, so one number is enough to tell which edits a save has covered.
    _unsavedEdit[field] = ++_editCount;
    scheduleAutoSave();
}

bool SongEditorForm::hasPendingEdit() const {
    return std::ranges::any_of(_unsavedEdit, [](std::uint64_t edit) { return edit != 0; });
}

void SongEditorForm::setTitleText(const QString &text) {
    if (_left) return;
    _titleText = toText(text);
    edited(titleEdit);
    publish();
}

void SongEditorForm::setStartBpmText(const QString &text) {
    if (_left) return;
    // The text is kept even when it is no valid tempo, so that typing can go on. "12" on the way
    // to "125" leaves _startBpm at its last valid value and starts no timer.
    _startBpmText = toText(text);
    if (const auto bpm = bpmFromText(_startBpmText)) handleStartBpmChanged(*bpm);
    publish();
}

void SongEditorForm::setStartBpm(int bpm) {
    if (_left) return;
    // Out-of-range values are pulled to the nearest bound: 400 becomes 320 and 5 becomes 20.
    handleStartBpmChanged(std::clamp<std::int64_t>(bpm, minimumBpm, maximumBpm));
    publish();
}

void SongEditorForm::stepStartBpm(int direction) {
    if (_left) return;
    // No result means there is no step to take; nothing is then marked as edited or published.
    if (const auto bpm = steppedBpm(_startBpm, direction)) {
        handleStartBpmChanged(*bpm);
        publish();
    }
}

void SongEditorForm::handleStartBpmChanged(std::int64_t bpm) {
    const std::string text = std::to_string(bpm);
    // Typing 120 as "12" and then "120" ends where it began and is no edit. The text is compared
    // too, so another spelling of the same tempo is rewritten to the plain number.
    if (bpm == _startBpm && _startBpmText == text) return;
    _startBpm = bpm;
    _startBpmText = text;
    edited(startBpmEdit);
}

void SongEditorForm::setBeatsPerBar(int beatsPerBar) {
    if (_left) return;
    _beatsPerBar = beatsPerBar;
    edited(beatsPerBarEdit);
    publish();
}

void SongEditorForm::setBeatUnit(int beatUnit) {
    if (_left) return;
    _beatUnit = beatUnit;
    edited(beatUnitEdit);
    publish();
}

void SongEditorForm::setCountInEnabled(bool enabled) {
    if (_left) return;
    _countInEnabled = enabled;
    // Switching on keeps a usable number such as "4", while "", "abc" or "0" becomes "2".
    // Switching off leaves the text alone, since details() then writes 0 anyway.
    if (enabled) {
        const auto bars = parseWholeNumber(_countInBarsText);
        if (!bars || *bars < 1) _countInBarsText = std::to_string(defaultCountInBars);
    }
    edited(countInEdit);
    publish();
}

void SongEditorForm::setCountInBarsText(const QString &text) {
    if (_left) return;
    _countInBarsText = toText(text);
    edited(countInEdit);
    publish();
}

void SongEditorForm::setEndBarText(const QString &text) {
    if (_left) return;
    _endBarText = toText(text);
    edited(endBarEdit);
    publish();
}

// Appends to a copy and swaps it in at the end, so an exception while copying leaves the working
// list as it was. Nothing looks for a record with the same id.
template <typename Record>
void SongEditorForm::addRecord(std::vector<Record> &list, Field field, Record record) {
    if (_left) return;
    std::vector<Record> next = list;
    next.push_back(std::move(record));
    list = std::move(next);
    edited(field);
    publish();
}

template <typename Record>
void SongEditorForm::replaceRecord(std::vector<Record> &list, Field field, const Record &record) {
    if (_left) return;
    // The new list is built beside the old one, so record may refer to an element of list itself.
    // An unknown id adds nothing, but the field still counts as edited.
    std::vector<Record> next;
    next.reserve(list.size());
    for (const Record &existing : list) next.push_back(existing.id() == record.id() ? record : existing);
    list = std::move(next);
    edited(field);
    publish();
}

// An id that matches no record leaves the list's contents as they were, yet still marks the field
// edited and restarts the timer.
template <typename Record>
void SongEditorForm::deleteRecord(std::vector<Record> &list, Field field, const QString &id) {
    if (_left) return;
    const std::string key = toText(id);
    std::vector<Record> next;
    std::copy_if(list.begin(), list.end(), std::back_inserter(next),
                 [&](const Record &record) { return record.id() != key; });
    list = std::move(next);
    edited(field);
    publish();
}

void SongEditorForm::addTempoChange(SongTempoChange change) {
    addRecord(_tempoChanges, tempoChangesEdit, std::move(change));
}
void SongEditorForm::replaceTempoChange(const SongTempoChange &change) {
    replaceRecord(_tempoChanges, tempoChangesEdit, change);
}
void SongEditorForm::deleteTempoChange(const QString &id) {
    deleteRecord(_tempoChanges, tempoChangesEdit, id);
}
void SongEditorForm::addLoop(SongLoop loop) {
    addRecord(_loops, loopsEdit, std::move(loop));
}
void SongEditorForm::replaceLoop(const SongLoop &loop) {
    replaceRecord(_loops, loopsEdit, loop);
}
void SongEditorForm::deleteLoop(const QString &id) {
    deleteRecord(_loops, loopsEdit, id);
}
void SongEditorForm::addSongEvent(SongEvent event) {
    addRecord(_songEvents, songEventsEdit, std::move(event));
}
void SongEditorForm::deleteSongEvent(const QString &id) {
    deleteRecord(_songEvents, songEventsEdit, id);
}
void SongEditorForm::addBeatPattern(SongBarBeatPattern pattern) {
    addRecord(_beatPatterns, beatPatternsEdit, std::move(pattern));
}
void SongEditorForm::replaceBeatPattern(const SongBarBeatPattern &pattern) {
    replaceRecord(_beatPatterns, beatPatternsEdit, pattern);
}
void SongEditorForm::deleteBeatPattern(const QString &id) {
    deleteRecord(_beatPatterns, beatPatternsEdit, id);
}

void SongEditorForm::replaceSongEvent(const SongEvent &event) {
    if (_left) return;
    // A missing cue, a missing path and an empty path all count as "no custom file", so an empty
    // path is never queued for deletion.
    const auto customPath = [](const SongEvent &e) -> std::optional<std::string> {
        if (!e.audioCue() || !e.audioCue()->customFilePath() || e.audioCue()->customFilePath()->empty())
            return std::nullopt;
        return e.audioCue()->customFilePath();
    };
    // Must run before replaceRecord, while the list still holds the previous event. Going from
    // "a.wav" to "b.wav", or to no file, queues "a.wav"; keeping "a.wav" queues nothing.
    for (const SongEvent &previous : _songEvents) {
        if (previous.id() != event.id()) continue;
        const auto previousPath = customPath(previous);
        if (previousPath && customPath(event) != previousPath) _pendingFileDeletions.enqueue(*previousPath);
    }
    replaceRecord(_songEvents, songEventsEdit, event);
}

void SongEditorForm::setLinkedAudio(std::optional<LinkedAudioFile> linkedAudio) {
    if (_left) return;
    _linkedAudio = std::move(linkedAudio);
    edited(linkedAudioEdit);
    publish();
}

void SongEditorForm::setLinkedAudioOffsetField(std::optional<std::string> text,
                                               std::optional<std::int64_t> maximum) {
    // This marks no edit and publishes nothing by itself. The stored text and maximum take effect
    // at the next validation or publish.
    _linkedAudioOffsetText = std::move(text);
    _linkedAudioOffsetMaximum = maximum;
}

// Needs a loaded song, since _song is dereferenced unchecked. A blank title falls back to the
// stored one here, whereas details() passes the text on as typed.
Song SongEditorForm::draftSong() const {
    const Song &song = *_song;
    const std::string_view title = trimWhitespace(_titleText);
    const SongDetails values = details();
    return song.copyWith({
        .title = title.empty() ? song.title() : std::string(title),
        .startBpm = values.startBpm,
        .beatsPerBar = values.beatsPerBar,
        .beatUnit = values.beatUnit,
        .countInBars = values.countInBars,
        .endBar = values.endBar,
        .tempoChanges = values.tempoChanges,
        .loops = values.loops,
        .songEvents = values.songEvents,
        .beatPatterns = values.beatPatterns,
        .linkedAudio = values.linkedAudio,
        .clearLinkedAudio = !values.linkedAudio.has_value(),
    });
}

// The values a save writes: count-in 0 when off, else the text's number or
// 2; the end bar the text's number or the stored one.
SongDetails SongEditorForm::details() const {
    // Also needs a loaded song: value_or evaluates its argument even when the end bar text parses.
    // The count-in text "x" gives 2 when count-in is on and 0 when it is off.
    return SongDetails{
        .title = _titleText,
        .startBpm = _startBpm,
        .beatsPerBar = _beatsPerBar,
        .beatUnit = _beatUnit,
        .countInBars = _countInEnabled ? parseWholeNumber(_countInBarsText).value_or(defaultCountInBars)
                                       : std::int64_t{0},
        .endBar = parseWholeNumber(_endBarText).value_or(_song->endBar()),
        .tempoChanges = _tempoChanges,
        .loops = _loops,
        .songEvents = _songEvents,
        .beatPatterns = _beatPatterns,
        .linkedAudio = _linkedAudio,
    };
}

QString SongEditorForm::intFieldError(const QString &value, const QString &label, qint64 minimum,
                                      const QVariant &maximum) const {
    bool hasMaximum = false;
    // The default QVariant does not convert to a number, so hasMaximum becomes false and the value
    // has no upper bound.
    const qint64 bound = maximum.toLongLong(&hasMaximum);
    const auto error = validateIntField(value.toStdString(), label.toStdString(), minimum,
                                        hasMaximum ? std::optional<std::int64_t>(bound) : std::nullopt);
    return QString::fromStdString(error.value_or(""));
}

std::int64_t SongEditorForm::highestBar() const {
    // The typed number is returned without a range check. Only text that does not parse needs the
    // loaded song, whose end bar then comes back through the draft.
    if (const auto bar = parseWholeNumber(_endBarText)) return *bar;
    return draftSong().endBar();
}

std::int64_t SongEditorForm::beatsPerBarAtSongBar(std::int64_t bar) const {
    const Song draft = draftSong();
    // std::clamp requires its lower bound not to exceed the upper one, so an end bar below 1 has
    // to be turned away before the call below.
    if (draft.endBar() < 1) return _beatsPerBar;
    try {
        // With an end bar of 16, bar 20 is looked up as 16 and bar 0 as 1. When the evaluator
        // rejects the draft, the form's own beats per bar stand in.
        return TempoMapEvaluator()
            .resolveAtBar(draft, std::clamp<std::int64_t>(bar, 1, draft.endBar()))
            .beatsPerBar;
    } catch (const InvalidArgumentError &) {
        return _beatsPerBar;
    }
}

// Checks the texts as they are now and changes nothing, so publish can call it on each refresh.
// The count-in text counts only while count-in is on; a leftover "0" does not block saving when it
// is off.
FormValidation SongEditorForm::currentValidation() const {
    FormValidation validation;
    validation.check(titleField, isBlank(_titleText) ? std::optional<std::string>("Title must not be empty")
                                                     : std::nullopt);
    validation.check(startBpmField, validateBpm(_startBpmText));
    if (_countInEnabled)
        validation.check(countInBarsField, validateIntField(_countInBarsText, "Count-in bars", 1));
    // No song plays more bars than that.
    validation.check(endBarField, validateIntField(_endBarText, "End bar", 1, maxPlaybackBars));
    if (_linkedAudioOffsetText)
        validation.check(linkedAudioOffsetField,
                         validateIntField(*_linkedAudioOffsetText, "Offset", 0, _linkedAudioOffsetMaximum));
    return validation;
}

bool SongEditorForm::validate() {
    // This is where new errors appear. The publish that follows can update or drop a shown error
    // but adds none for a field that had none.
    _shownValidation = currentValidation();
    publish();
    return _shownValidation.isValid();
}

void SongEditorForm::scheduleAutoSave() {
    if (_left || !_song) return;
    // Each edit starts the same timer again, so a run of quick edits leads to one save after the
    // last of them.
    _autoSaveTimer->start(autoSaveDelay, zt::async::guarded([this] { autoSave(); }));
}

void SongEditorForm::autoSave(bool forced) {
    // validate() comes last because it displays errors: a form that has left, has no song or has
    // nothing to save must not show any. The forced flag skips the check for a pending edit, not
    // the validation.
    if (_left || !_song || (!forced && !hasPendingEdit()) || !validate()) return;
    // The song, its values and the queued paths are copied now. The chain may run much later,
    // behind other saves, and must not pick up edits made after this point.
    const Song song = *_song;
    const SongDetails values = details();
    // A refused save keeps the edits pending and the files queued.
    QPointer<SongEditorForm> form(this);
    const std::uint64_t editsSaved = _editCount;
    const std::vector<std::string> deletions = _pendingFileDeletions.paths();
    auto report = [form, editsSaved, deletions](std::optional<QString> refusal) {
        // The form may be destroyed while its chain waits or runs; the QPointer is then null and
        // the outcome is dropped.
        if (!form) return;
        if (refusal) {
            form->saveFailed(*refusal);
            return;
        }
        // Takes out just the paths this save was given. A file queued while the chain ran stays
        // for the next one.
        form->_pendingFileDeletions.forget(deletions);
        form->saveSucceeded(editsSaved);
    };
    // The submitted lambda is a plain function that starts the coroutine, and the chain copies its
    // arguments into its own frame. It captures the services by reference but never this, so it
    // can outlive the form.
    _services.saves.submit(
        song.id(), [&controller = _services.controller, &cleanup = _services.cleanup, song, values, deletions,
                    report] { return autoSaveChain(controller, cleanup, song, values, deletions, report); });
}

// Edits made after the save read the form stay pending.
void SongEditorForm::saveSucceeded(std::uint64_t editsSaved) {
    for (std::uint64_t &edit : _unsavedEdit) {
        // If a save read the form at edit 3 and the title became edit 4 meanwhile, the title stays
        // pending while numbers 1 to 3 are reset to 0.
        if (edit <= editsSaved) edit = 0;
    }
    // The state does not contain the pending edits, so without an error to clear there is nothing
    // new to publish.
    if (_saveError.isEmpty()) return;
    _saveError.clear();
    publish();
}

void SongEditorForm::saveFailed(const QString &message) {
    // The edits stay pending and the timer is not restarted; the next edit, a flush, a
    // regeneration or leaving tries again.
    _saveError = message;
    publish();
}

QCoro::Task<void> SongEditorForm::flush() {
    // Stopped first, so that the timer does not fire for an edit that is being saved here.
    _autoSaveTimer->stop();
    autoSave();
    // The form may be destroyed during the wait, so nothing after the suspension reads a member.
    SongEditorSaveQueue &saves = _services.saves;
    co_await saves.whenIdle();
}

QCoro::Task<void> SongEditorForm::regenerate() {
    // validate() also makes the errors visible, so the message has something on the form to point
    // to.
    if (_left || !_song || !validate()) {
        emit message(QStringLiteral("Cannot regenerate beatmap: fix form errors first"));
        co_return;
    }
    // Everything needed after the waits is copied or bound here, because the form can be gone when
    // the coroutine resumes.
    QPointer<SongEditorForm> self(this);
    SongEditorController &controller = _services.controller;
    SongEditorSaveQueue &saves = _services.saves;
    const std::string songId = _song->id();
    _isRegenerating = true;
    publish();
    std::optional<std::string> failure;
    // The button forces a save and a rebuild, whether or not an edit is pending.
    _autoSaveTimer->stop();
    autoSave(true);
    // Waiting for the queue lets the forced save finish before the rebuild below reads the stored
    // song.
    co_await saves.whenIdle();
    try {
        // Runs even when the save before it was refused, and then works from the song as stored.
        // The message tells of this rebuild alone; a refusal of the save appears in saveError.
        co_await controller.regenerateBeatmap(songId);
    } catch (const std::exception &error) {
        failure = error.what();
    }
    // The null check has to come before _left is read. A form that was left or destroyed meanwhile
    // sends no message.
    if (!self || self->_left) co_return;
    emit message(failure ? QStringLiteral("Could not regenerate beatmap: ") + QString::fromStdString(*failure)
                         : QStringLiteral("Beatmap regenerated"));
    _isRegenerating = false;
    publish();
}

void SongEditorForm::regenerateBeatmap() {
    zt::async::unawaited(regenerate());
}

void SongEditorForm::leave() {
    if (_left) return;
    // Set before anything else, so a second call returns at once and the setters ignore later
    // input.
    _left = true;
    // From here on the queue must not call back into this form, whose callbacks hold a bare this.
    _services.saves.unregisterEditor(_editorRegistration);
    _autoSaveTimer->stop();
    if (!hasPendingEdit() || !_song) return;
    const bool titleGiven = !isBlank(_titleText);
    const auto endBar = parseWholeNumber(_endBarText);
    const auto countIn = parseWholeNumber(_countInBarsText);
    // A half-typed tempo does not stop this save, since details() writes the last valid _startBpm
    // instead of the text. With count-in off, its text is not looked at.
    if (!titleGiven || !endBar || (_countInEnabled && (!countIn || *countIn < 1))) return;
    // The captures are evaluated during this call, so details() reads the fields while the form
    // still exists, even when called from the destructor.
    _services.saves.submit(_song->id(),
                           [&controller = _services.controller, song = *_song, values = details()] {
                               return leaveSaveChain(controller, song, values);
                           });
}

void SongEditorForm::publish() {
    // A field that shows an error shows the error of its text as it is now.
    FormValidation shown;
    const FormValidation current = currentValidation();
    for (const char *field :
         {titleField, startBpmField, countInBarsField, endBarField, linkedAudioOffsetField}) {
        // A field without a shown error is passed over even if its text is now wrong, so a user
        // who is still typing is not interrupted until the next validation.
        if (!_shownValidation.errorOf(field).empty()) {
            const std::string error = current.errorOf(field);
            shown.check(field, error.empty() ? std::nullopt : std::optional(error));
        }
    }
    _shownValidation = shown;

    SongEditorFormState state;
    state.titleText = QString::fromStdString(_titleText);
    state.startBpmText = QString::fromStdString(_startBpmText);
    state.countInBarsText = QString::fromStdString(_countInBarsText);
    state.endBarText = QString::fromStdString(_endBarText);
    state.startBpm = static_cast<int>(_startBpm);
    state.beatsPerBar = static_cast<int>(_beatsPerBar);
    state.beatUnit = static_cast<int>(_beatUnit);
    state.countInEnabled = _countInEnabled;
    state.canDecrementBpm = _startBpm > minimumBpm;
    state.canIncrementBpm = _startBpm < maximumBpm;
    state.titleError = QString::fromStdString(_shownValidation.errorOf(titleField));
    state.startBpmError = QString::fromStdString(_shownValidation.errorOf(startBpmField));
    state.countInBarsError = QString::fromStdString(_shownValidation.errorOf(countInBarsField));
    state.endBarError = QString::fromStdString(_shownValidation.errorOf(endBarField));
    state.linkedAudioOffsetError = QString::fromStdString(_shownValidation.errorOf(linkedAudioOffsetField));
    state.saveError = _saveError;
    state.isRegenerating = _isRegenerating;
    std::vector<SongEditorTile> tempoMapTiles;
    // draftSong() needs a loaded song; before the first one arrives, the tempo map simply has no
    // tiles.
    if (_song) {
        const TempoMapView tempoMap = tempoMapView(draftSong(), sortedByBar(_tempoChanges));
        state.tempoMapUnavailableText = QString::fromStdString(tempoMap.unavailableText.value_or(""));
        for (const TempoMapTile &tile : tempoMap.tiles) {
            // A segment without a tempo change behind it has no record to edit, so it gets an
            // empty record id and no menu. Its start bar is the key, as a change id would be
            // missing there.
            const QString changeId = tile.change ? QString::fromStdString(tile.change->id()) : QString();
            tempoMapTiles.push_back(SongEditorTile{.key = QString::number(tile.startBar),
                                                   .recordId = changeId,
                                                   .title = QString::fromStdString(tile.title),
                                                   .subtitle = QString::fromStdString(tile.subtitle),
                                                   .hasMenu = tile.change.has_value()});
        }
    }
    state.hasBeatPatterns = !_beatPatterns.empty();
    // Read before the state is moved away on the next line, since the moved-from text can no
    // longer be relied on.
    const bool tempoMapShown = state.tempoMapUnavailableText.isEmpty();
    _state = std::move(state);
    emit stateChanged();

    // While the tempo map is unavailable its section is hidden and keeps its
    // tiles: typing an end bar digit by digit passes through such values.
    if (tempoMapShown) _tempoMapTiles.show(std::move(tempoMapTiles));
    // addRecord appends wherever the bar lies, so the lists pass through sortedByBar before they
    // are shown.
    _loopTiles.show(tilesOf<SongLoop>(sortedByBar(_loops), &loopTileTitle, &loopTileSubtitle));
    _songEventTiles.show(
        tilesOf<SongEvent>(sortedByBar(_songEvents), &songEventTileTitle, &songEventSubtitle));
    _beatPatternTiles.show(
        tilesOf<SongBarBeatPattern>(sortedByBar(_beatPatterns), &beatPatternTileTitle, &beatPatternSubtitle));

    // The accent rows are built from the draft, so they follow unsaved edits too. Once the last
    // pattern is deleted, they are cleared instead.
    if (_song && !_beatPatterns.empty()) {
        _expandedBars.showSong(draftSong());
    } else {
        _expandedBars.clear();
    }
}

}  // namespace zentrik
