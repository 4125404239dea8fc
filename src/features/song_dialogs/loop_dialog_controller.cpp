#include "features/song_dialogs/loop_dialog_controller.h"

#include "features/songs/song_editor_texts.h"

#include <QVariantMap>

#include <algorithm>

namespace zentrik {

namespace {

QVariantMap entry(const std::string &id, const std::string &title, const std::string &subtitle) {
    return {{"id", QString::fromStdString(id)},
            {"title", QString::fromStdString(title)},
            {"subtitle", QString::fromStdString(subtitle)}};
}

template <typename Record, typename Title, typename Subtitle>
QVariantList entries(const std::vector<Record> &records, Title title, Subtitle subtitle) {
    QVariantList list;
    for (const Record &record : records) list.append(entry(record.id(), title(record), subtitle(record)));
    return list;
}

template <typename Record>
std::optional<Record> findId(const std::vector<Record> &records, const QString &id) {
    const auto found =
        std::find_if(records.begin(), records.end(),
                     [key = id.toStdString()](const Record &record) { return record.id() == key; });
    return found == records.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

LoopDialogController::LoopDialogController(LoopDialogModel model,
                                           SongEventDialogController::Services services,
                                           RecordIdGenerator newId, QObject *parent)
    : RecordDialogController(parent),
      _model(std::move(model)),
      _services(services),
      _newId(std::move(newId)) {}

QVariantList LoopDialogController::endings() const {
    QVariantList list;
    for (const AlternativeEndingDraft &draft : _model.drafts()) {
        list.append(QVariantMap{
            {"pass", QVariant::fromValue<qint64>(draft.pass)},
            {"enabled", draft.enabled},
            {"lengthText", QString::fromStdString(draft.lengthText)},
            {"tempoChanges",
             entries(
                 draft.tempoChanges,
                 [](const SongTempoChange &change) { return "Bar " + std::to_string(change.barIndex()); },
                 [](const SongTempoChange &change) {
                     return tempoMeterText(change.bpm(), change.beatsPerBar(), change.beatUnit());
                 })},
            {"songEvents", entries(draft.songEvents, songEventTileTitle, songEventSubtitle)},
            {"beatPatterns", entries(draft.beatPatterns, beatPatternTileTitle, beatPatternSubtitle)}});
    }
    return list;
}

void LoopDialogController::edit(auto change) {
    change(_model);
    emit changed();
}

void LoopDialogController::setStartBarText(const QString &text) {
    edit([&](LoopDialogModel &model) { model.setStartBarText(text.toStdString()); });
}

void LoopDialogController::setEndBarText(const QString &text) {
    edit([&](LoopDialogModel &model) { model.setEndBarText(text.toStdString()); });
}

void LoopDialogController::setRepeatCountText(const QString &text) {
    edit([&](LoopDialogModel &model) { model.setRepeatCountText(text.toStdString()); });
}

void LoopDialogController::setEndingEnabled(qint64 pass, bool enabled) {
    edit([&](LoopDialogModel &model) { model.updateAlternativeEndingEnabled(pass, enabled); });
}

void LoopDialogController::setEndingLength(qint64 pass, const QString &text) {
    edit([&](LoopDialogModel &model) { model.updateAlternativeEndingLength(pass, text.toStdString()); });
}

template <typename Dialog, typename Put>
Dialog *LoopDialogController::adopt(Dialog *dialog, Put put) {
    dialog->setParent(this);
    connect(dialog, &RecordDialogController::accepted, this, [this, dialog, put = std::move(put)]() mutable {
        if (isClosed() || !dialog->result()) return;
        put(*dialog->result());
        emit changed();
    });
    return dialog;
}

TempoChangeDialogController *LoopDialogController::openTempoChange(qint64 pass, const QString &id) {
    const auto *draft = _model.draftForPass(pass);
    if (!draft) return nullptr;
    const auto edited = findId(draft->tempoChanges, id);
    if (!id.isEmpty() && !edited) return nullptr;
    const TempoAndMeter initial = _model.alternativeEndingConfigAtBar(pass, edited ? edited->barIndex() : 1);
    auto *dialog = new TempoChangeDialogController(
        TempoChangeDialogModel(edited, initial, _model.maximumAlternativeEndingLength(pass)), _newId);
    return adopt(dialog, [this, pass](SongTempoChange change) {
        _model.putAlternativeEndingTempoChange(pass, std::move(change));
    });
}

SongEventDialogController *LoopDialogController::openSongEvent(qint64 pass, const QString &id) {
    const auto *draft = _model.draftForPass(pass);
    if (!draft) return nullptr;
    const auto edited = findId(draft->songEvents, id);
    if (!id.isEmpty() && !edited) return nullptr;
    auto *dialog = new SongEventDialogController(
        SongEventDialogModel(edited, _model.maximumAlternativeEndingLength(pass)), _services, _newId);
    return adopt(dialog, [this, pass](SongEvent event) {
        _model.putAlternativeEndingSongEvent(pass, std::move(event));
    });
}

BeatPatternDialogController *LoopDialogController::openBeatPattern(qint64 pass, const QString &id) {
    const auto *draft = _model.draftForPass(pass);
    if (!draft) return nullptr;
    const auto edited = findId(draft->beatPatterns, id);
    if (!id.isEmpty() && !edited) return nullptr;
    // The meter is looked up at each call: the ending's changes may differ by bar.
    BeatsPerBarAtBar beatsPerBarAt = [this, pass](std::int64_t bar) {
        return _model.alternativeEndingConfigAtBar(pass, bar).beatsPerBar;
    };
    auto *dialog = new BeatPatternDialogController(
        BeatPatternDialogModel(edited, _model.maximumAlternativeEndingLength(pass), std::move(beatsPerBarAt)),
        _newId);
    return adopt(dialog, [this, pass](SongBarBeatPattern pattern) {
        _model.putAlternativeEndingBeatPattern(pass, std::move(pattern));
    });
}

void LoopDialogController::deleteTempoChange(qint64 pass, const QString &id) {
    edit([&](LoopDialogModel &model) { model.deleteAlternativeEndingTempoChange(pass, id.toStdString()); });
}

void LoopDialogController::deleteSongEvent(qint64 pass, const QString &id) {
    edit([&](LoopDialogModel &model) { model.deleteAlternativeEndingSongEvent(pass, id.toStdString()); });
}

void LoopDialogController::deleteBeatPattern(qint64 pass, const QString &id) {
    edit([&](LoopDialogModel &model) { model.deleteAlternativeEndingBeatPattern(pass, id.toStdString()); });
}

bool LoopDialogController::trySave() {
    _result = _model.save();
    std::vector<std::string> fields{LoopDialogModel::startBarField, LoopDialogModel::endBarField,
                                    LoopDialogModel::repeatCountField};
    for (const AlternativeEndingDraft &draft : _model.drafts()) {
        if (draft.enabled)
            fields.push_back(LoopDialogModel::endingLengthFieldPrefix + std::to_string(draft.pass));
    }
    showErrors(_model.errors(), fields);
    return _result.has_value();
}

}  // namespace zentrik
