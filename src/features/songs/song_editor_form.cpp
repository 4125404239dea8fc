#include "features/songs/song_editor_form.h"

#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "core/timing/tempo_map_evaluator.h"
#include "features/songs/song_editor_save_queue.h"
#include "features/songs/song_editor_texts.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"
#include "kit/expanded_bars_for_qml.h"

#include "async/guarded.h"
#include "async/unawaited.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace zentrik {
namespace {

constexpr std::int64_t defaultCountInBars = 2;

const char *const titleField = "title";
const char *const startBpmField = "startBpm";
const char *const countInBarsField = "countInBars";
const char *const endBarField = "endBar";
const char *const linkedAudioOffsetField = "linkedAudioOffset";

std::string toText(const QString &text) {
    return text.toStdString();
}

// The auto-save chain: write, rebuild, and only then delete the files queued
// when the form was read (and forget them in the form's queue, if it is still
// there), except any the saved song still names.
QCoro::Task<void> autoSaveChain(SongEditorController &controller, LinkedAudioFileStorage &storage, Song song,
                                SongDetails details, std::vector<std::string> deletions,
                                std::function<void(const std::vector<std::string> &)> forget) {
    const zt::log::Logger logger("SongEditorForm");
    const std::string songId = song.id();
    const std::vector<std::string> stillNamed =
        songAudioFilePaths(SongEditorController::applyDetails(song, details));
    try {
        co_await controller.saveSongDetails(std::move(song), std::move(details));
        co_await controller.regenerateBeatmap(songId);
    } catch (const std::exception &error) {
        logger.warning("Auto-save failed.", error.what());
        co_return;
    }
    if (deletions.empty()) co_return;
    forget(deletions);
    deleteFilesFromStorage(storage, deletions, logger.name(), "Failed to delete linked audio file.",
                           stillNamed);
}

QCoro::Task<void> leaveSaveChain(SongEditorController &controller, Song song, SongDetails details) {
    const std::string songId = song.id();
    try {
        co_await controller.saveSongDetails(std::move(song), std::move(details));
        co_await controller.regenerateBeatmap(songId);
    } catch (const std::exception &error) {
        zt::log::Logger("SongEditorForm").warning("Dispose auto-save failed.", error.what());
    }
}

template <typename Record>
QVariantList tilesOf(const std::vector<Record> &records, std::string (*title)(const Record &),
                     std::string (*subtitle)(const Record &)) {
    QVariantList tiles;
    for (const Record &record : records) {
        const QString id = QString::fromStdString(record.id());
        tiles.append(QVariant::fromValue(SongEditorTile{.key = id,
                                                        .recordId = id,
                                                        .title = QString::fromStdString(title(record)),
                                                        .subtitle = QString::fromStdString(subtitle(record)),
                                                        .hasMenu = true}));
    }
    return tiles;
}

}  // namespace

SongEditorForm::SongEditorForm(SongEditorFormServices services, QObject *parent)
    : QObject(parent), _services(services), _autoSaveTimer(services.timers.createOneShot()) {
    _shutdownRegistration = _services.saves.registerEditor([this] { leave(); });
    publish();
}

SongEditorForm::~SongEditorForm() {
    leave();
}

void SongEditorForm::setSong(Song song) {
    if (_left) return;
    if (song.id() != _syncedSongId) {
        _song = std::move(song);
        syncFromSong();
        scheduleAutoSave();
    } else {
        // A rename elsewhere (the songs list) is kept unless the title has
        // been edited here since it was last stored.
        if (_song && song.title() != _song->title() && trimWhitespace(_titleText) == _song->title())
            _titleText = song.title();
        _song = std::move(song);
    }
    publish();
}

void SongEditorForm::syncFromSong() {
    const Song &song = *_song;
    _syncedSongId = song.id();
    _titleText = song.title();
    _startBpm = song.startBpm();
    _startBpmText = std::to_string(song.startBpm());
    _beatsPerBar = song.beatsPerBar();
    _beatUnit = song.beatUnit();
    _countInEnabled = song.countInBars() > 0;
    _countInBarsText =
        _countInEnabled ? std::to_string(song.countInBars()) : std::to_string(defaultCountInBars);
    _endBarText = std::to_string(song.endBar());
    _tempoChanges = song.tempoChanges();
    _loops = song.loops();
    _songEvents = song.songEvents();
    _beatPatterns = song.beatPatterns();
    _linkedAudio = song.linkedAudio();
}

void SongEditorForm::setTitleText(const QString &text) {
    if (_left) return;
    _titleText = toText(text);
    scheduleAutoSave();
    publish();
}

void SongEditorForm::setStartBpmText(const QString &text) {
    if (_left) return;
    _startBpmText = toText(text);
    if (const auto bpm = bpmFromText(_startBpmText)) handleStartBpmChanged(*bpm);
    publish();
}

void SongEditorForm::setStartBpm(int bpm) {
    if (_left) return;
    handleStartBpmChanged(std::clamp<std::int64_t>(bpm, minimumBpm, maximumBpm));
    publish();
}

void SongEditorForm::stepStartBpm(int direction) {
    if (_left) return;
    if (const auto bpm = steppedBpm(_startBpm, direction)) {
        handleStartBpmChanged(*bpm);
        publish();
    }
}

void SongEditorForm::handleStartBpmChanged(std::int64_t bpm) {
    const std::string text = std::to_string(bpm);
    if (bpm == _startBpm && _startBpmText == text) return;
    _startBpm = bpm;
    _startBpmText = text;
    scheduleAutoSave();
}

void SongEditorForm::setBeatsPerBar(int beatsPerBar) {
    if (_left) return;
    _beatsPerBar = beatsPerBar;
    scheduleAutoSave();
    publish();
}

void SongEditorForm::setBeatUnit(int beatUnit) {
    if (_left) return;
    _beatUnit = beatUnit;
    scheduleAutoSave();
    publish();
}

void SongEditorForm::setCountInEnabled(bool enabled) {
    if (_left) return;
    _countInEnabled = enabled;
    if (enabled) {
        const auto bars = parseWholeNumber(_countInBarsText);
        if (!bars || *bars < 1) _countInBarsText = std::to_string(defaultCountInBars);
    }
    scheduleAutoSave();
    publish();
}

void SongEditorForm::setCountInBarsText(const QString &text) {
    if (_left) return;
    _countInBarsText = toText(text);
    scheduleAutoSave();
    publish();
}

void SongEditorForm::setEndBarText(const QString &text) {
    if (_left) return;
    _endBarText = toText(text);
    scheduleAutoSave();
    publish();
}

template <typename Record>
void SongEditorForm::addRecord(std::vector<Record> &list, Record record) {
    if (_left) return;
    std::vector<Record> next = list;
    next.push_back(std::move(record));
    list = std::move(next);
    scheduleAutoSave();
    publish();
}

template <typename Record>
void SongEditorForm::replaceRecord(std::vector<Record> &list, const Record &record) {
    if (_left) return;
    std::vector<Record> next;
    next.reserve(list.size());
    for (const Record &existing : list) next.push_back(existing.id() == record.id() ? record : existing);
    list = std::move(next);
    scheduleAutoSave();
    publish();
}

template <typename Record>
void SongEditorForm::deleteRecord(std::vector<Record> &list, const QString &id) {
    if (_left) return;
    const std::string key = toText(id);
    std::vector<Record> next;
    std::copy_if(list.begin(), list.end(), std::back_inserter(next),
                 [&](const Record &record) { return record.id() != key; });
    list = std::move(next);
    scheduleAutoSave();
    publish();
}

void SongEditorForm::addTempoChange(SongTempoChange change) {
    addRecord(_tempoChanges, std::move(change));
}
void SongEditorForm::replaceTempoChange(const SongTempoChange &change) {
    replaceRecord(_tempoChanges, change);
}
void SongEditorForm::deleteTempoChange(const QString &id) {
    deleteRecord(_tempoChanges, id);
}
void SongEditorForm::addLoop(SongLoop loop) {
    addRecord(_loops, std::move(loop));
}
void SongEditorForm::replaceLoop(const SongLoop &loop) {
    replaceRecord(_loops, loop);
}
void SongEditorForm::deleteLoop(const QString &id) {
    deleteRecord(_loops, id);
}
void SongEditorForm::addSongEvent(SongEvent event) {
    addRecord(_songEvents, std::move(event));
}
void SongEditorForm::deleteSongEvent(const QString &id) {
    deleteRecord(_songEvents, id);
}
void SongEditorForm::addBeatPattern(SongBarBeatPattern pattern) {
    addRecord(_beatPatterns, std::move(pattern));
}
void SongEditorForm::replaceBeatPattern(const SongBarBeatPattern &pattern) {
    replaceRecord(_beatPatterns, pattern);
}
void SongEditorForm::deleteBeatPattern(const QString &id) {
    deleteRecord(_beatPatterns, id);
}

void SongEditorForm::replaceSongEvent(const SongEvent &event) {
    if (_left) return;
    const auto customPath = [](const SongEvent &e) -> std::optional<std::string> {
        if (!e.audioCue() || !e.audioCue()->customFilePath() || e.audioCue()->customFilePath()->empty())
            return std::nullopt;
        return e.audioCue()->customFilePath();
    };
    for (const SongEvent &previous : _songEvents) {
        if (previous.id() != event.id()) continue;
        const auto previousPath = customPath(previous);
        if (previousPath && customPath(event) != previousPath) _pendingFileDeletions.enqueue(*previousPath);
    }
    replaceRecord(_songEvents, event);
}

void SongEditorForm::setLinkedAudio(std::optional<LinkedAudioFile> linkedAudio) {
    if (_left) return;
    _linkedAudio = std::move(linkedAudio);
    scheduleAutoSave();
    publish();
}

void SongEditorForm::setLinkedAudioOffsetField(std::optional<std::string> text,
                                               std::optional<std::int64_t> maximum) {
    _linkedAudioOffsetText = std::move(text);
    _linkedAudioOffsetMaximum = maximum;
}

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
    const qint64 bound = maximum.toLongLong(&hasMaximum);
    const auto error = validateIntField(value.toStdString(), label.toStdString(), minimum,
                                        hasMaximum ? std::optional<std::int64_t>(bound) : std::nullopt);
    return QString::fromStdString(error.value_or(""));
}

std::int64_t SongEditorForm::highestBar() const {
    if (const auto bar = parseWholeNumber(_endBarText)) return *bar;
    return draftSong().endBar();
}

std::int64_t SongEditorForm::beatsPerBarAtSongBar(std::int64_t bar) const {
    const Song draft = draftSong();
    if (draft.endBar() < 1) return _beatsPerBar;
    try {
        return TempoMapEvaluator()
            .resolveAtBar(draft, std::clamp<std::int64_t>(bar, 1, draft.endBar()))
            .beatsPerBar;
    } catch (const InvalidArgumentError &) {
        return _beatsPerBar;
    }
}

FormValidation SongEditorForm::currentValidation() const {
    FormValidation validation;
    validation.check(titleField, isBlank(_titleText) ? std::optional<std::string>("Title must not be empty")
                                                     : std::nullopt);
    validation.check(startBpmField, validateBpm(_startBpmText));
    if (_countInEnabled)
        validation.check(countInBarsField, validateIntField(_countInBarsText, "Count-in bars", 1));
    validation.check(endBarField, validateIntField(_endBarText, "End bar", 1));
    if (_linkedAudioOffsetText)
        validation.check(linkedAudioOffsetField,
                         validateIntField(*_linkedAudioOffsetText, "Offset", 0, _linkedAudioOffsetMaximum));
    return validation;
}

bool SongEditorForm::validate() {
    _shownValidation = currentValidation();
    publish();
    return _shownValidation.isValid();
}

void SongEditorForm::scheduleAutoSave() {
    if (_left || !_song) return;
    _autoSaveTimerSet = true;
    _autoSaveTimer->start(autoSaveDelay, zt::async::guarded([this] { autoSave(); }));
}

void SongEditorForm::autoSave() {
    if (_left || !_song || !validate()) return;
    QPointer<SongEditorForm> form(this);
    auto forget = [form](const std::vector<std::string> &paths) {
        if (form) form->_pendingFileDeletions.forget(paths);
    };
    _services.saves.submit(_song->id(),
                           [&controller = _services.controller, &storage = _services.storage, song = *_song,
                            values = details(), deletions = _pendingFileDeletions.paths(), forget] {
                               return autoSaveChain(controller, storage, song, values, deletions, forget);
                           });
}

QCoro::Task<void> SongEditorForm::flush() {
    _autoSaveTimer->stop();
    _autoSaveTimerSet = false;
    autoSave();
    SongEditorSaveQueue &saves = _services.saves;
    co_await saves.whenIdle();
}

QCoro::Task<void> SongEditorForm::regenerate() {
    if (_left || !_song || !validate()) {
        emit message(QStringLiteral("Cannot regenerate beatmap: fix form errors first"));
        co_return;
    }
    QPointer<SongEditorForm> self(this);
    SongEditorController &controller = _services.controller;
    const std::string songId = _song->id();
    _isRegenerating = true;
    publish();
    std::optional<std::string> failure;
    co_await flush();
    try {
        co_await controller.regenerateBeatmap(songId);
    } catch (const std::exception &error) {
        failure = error.what();
    }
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
    _left = true;
    _services.saves.unregisterEditor(_shutdownRegistration);
    _autoSaveTimer->stop();
    if (!_autoSaveTimerSet || !_song) return;
    _autoSaveTimerSet = false;
    const bool titleGiven = !isBlank(_titleText);
    const auto endBar = parseWholeNumber(_endBarText);
    const auto countIn = parseWholeNumber(_countInBarsText);
    if (!titleGiven || !endBar || (_countInEnabled && (!countIn || *countIn < 1))) return;
    _services.saves.submit(_song->id(),
                           [&controller = _services.controller, song = *_song, values = details()] {
                               return leaveSaveChain(controller, song, values);
                           });
}

void SongEditorForm::publish() {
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
    state.isRegenerating = _isRegenerating;
    if (_song) {
        const TempoMapView tempoMap = tempoMapView(draftSong(), sortedByBar(_tempoChanges));
        state.tempoMapUnavailableText = QString::fromStdString(tempoMap.unavailableText.value_or(""));
        for (const TempoMapTile &tile : tempoMap.tiles) {
            const QString changeId = tile.change ? QString::fromStdString(tile.change->id()) : QString();
            state.tempoMapTiles.append(
                QVariant::fromValue(SongEditorTile{.key = QString::number(tile.startBar),
                                                   .recordId = changeId,
                                                   .title = QString::fromStdString(tile.title),
                                                   .subtitle = QString::fromStdString(tile.subtitle),
                                                   .hasMenu = tile.change.has_value()}));
        }
    }
    state.loopTiles = tilesOf<SongLoop>(sortedByBar(_loops), &loopTileTitle, &loopTileSubtitle);
    state.songEventTiles =
        tilesOf<SongEvent>(sortedByBar(_songEvents), &songEventTileTitle, &songEventSubtitle);
    state.beatPatternTiles =
        tilesOf<SongBarBeatPattern>(sortedByBar(_beatPatterns), &beatPatternTileTitle, &beatPatternSubtitle);
    state.hasBeatPatterns = !_beatPatterns.empty();
    _state = std::move(state);
    emit stateChanged();

    QVariantList expandedBars =
        _song && !_beatPatterns.empty() ? expandedBarsForQml(draftSong()) : QVariantList();
    if (expandedBars != _expandedBars) {
        _expandedBars = std::move(expandedBars);
        emit expandedBarsChanged();
    }
}

}  // namespace zentrik
