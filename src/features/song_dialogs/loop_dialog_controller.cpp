/*
 * Connects the loop dialog's view to a LoopDialogModel and opens the sub-dialogs for the entries
 * of an alternative ending. Changes to the model, whether typed, deleted or returned by a
 * sub-dialog, run through edit(), which also reports the changed pass to _endings, refreshes the
 * shown messages and emits changed(). The open methods look an entry up in a copy of the pass's
 * draft, build a sub-dialog from it and give that to adopt(), which writes an accepted record back
 * to the model. trySave() keeps the finished loop in _result for the opener.
 */
#include "features/song_dialogs/loop_dialog_controller.h"

#include <algorithm>

namespace zentrik {

namespace {

// Gives a copy of the matching record, so the draft itself changes only through a later put.
// Without a match the open methods go on to add an entry if the id is empty, and return null
// otherwise.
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

void LoopDialogController::edit(auto change, std::optional<std::int64_t> pass) {
    // The model must change first: edited() validates its current texts, and listeners to
    // changed() read them through the getters.
    change(_model);
    if (pass) _endings.passChanged(*pass);
    edited();
}

void LoopDialogController::setStartBarText(const QString &text) {
    edit([&](LoopDialogModel &model) { model.setStartBarText(text.toStdString()); });
}

void LoopDialogController::setEndBarText(const QString &text) {
    edit([&](LoopDialogModel &model) { model.setEndBarText(text.toStdString()); });
}

void LoopDialogController::setRepeatCountText(const QString &text) {
    edit([&](LoopDialogModel &model) {
        // The model stores a refused text too but keeps its passes, so the rows are renewed only
        // when it took the count.
        if (model.setRepeatCountText(text.toStdString())) _endings.passesChanged();
    });
}

void LoopDialogController::setEndingEnabled(qint64 pass, bool enabled) {
    edit([&](LoopDialogModel &model) { model.updateAlternativeEndingEnabled(pass, enabled); }, pass);
}

void LoopDialogController::setEndingLength(qint64 pass, const QString &text) {
    edit([&](LoopDialogModel &model) { model.updateAlternativeEndingLength(pass, text.toStdString()); },
         pass);
}

template <typename Dialog, typename Put>
Dialog *LoopDialogController::adopt(Dialog *dialog, std::int64_t pass, Put put) {
    dialog->setParent(this);
    connect(dialog, &RecordDialogController::accepted, this,
            [this, dialog, pass, put = std::move(put)]() mutable {
                // The sub-dialog outlives this dialog's close and can still be accepted after it;
                // its record is then dropped.
                if (isClosed() || !dialog->result()) return;
                // put writes to _model by itself, so the model argument goes unused; edit() is
                // called for the row update and changed().
                edit([&](LoopDialogModel &) { put(*dialog->result()); }, pass);
            });
    return dialog;
}

TempoChangeDialogController *LoopDialogController::openTempoChange(qint64 pass, const QString &id) {
    const auto draft = _model.draftForPass(pass);
    if (!draft) return nullptr;
    const auto edited = findId(draft->tempoChanges, id);
    // An id whose entry is gone must not open an empty form, which would add a record instead of
    // editing one.
    if (!id.isEmpty() && !edited) return nullptr;
    // The starting values are those in force at the entry's own bar, or at bar 1 for a new change.
    // The maximum length is passed as a number taken now, so a later edit of the ending's length
    // doesn't reach an open sub-dialog.
    const TempoAndMeter initial = _model.alternativeEndingConfigAtBar(pass, edited ? edited->barIndex() : 1);
    auto *dialog = new TempoChangeDialogController(
        TempoChangeDialogModel(edited, initial, _model.maximumAlternativeEndingLength(pass)), _newId);
    return adopt(dialog, pass, [this, pass](SongTempoChange change) {
        _model.putAlternativeEndingTempoChange(pass, std::move(change));
    });
}

SongEventDialogController *LoopDialogController::openSongEvent(qint64 pass, const QString &id) {
    const auto draft = _model.draftForPass(pass);
    if (!draft) return nullptr;
    const auto edited = findId(draft->songEvents, id);
    if (!id.isEmpty() && !edited) return nullptr;
    auto *dialog = new SongEventDialogController(
        SongEventDialogModel(edited, _model.maximumAlternativeEndingLength(pass)), _services, _newId);
    return adopt(dialog, pass, [this, pass](SongEvent event) {
        _model.putAlternativeEndingSongEvent(pass, std::move(event));
    });
}

BeatPatternDialogController *LoopDialogController::openBeatPattern(qint64 pass, const QString &id) {
    const auto draft = _model.draftForPass(pass);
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
    return adopt(dialog, pass, [this, pass](SongBarBeatPattern pattern) {
        _model.putAlternativeEndingBeatPattern(pass, std::move(pattern));
    });
}

void LoopDialogController::deleteTempoChange(qint64 pass, const QString &id) {
    edit([&](LoopDialogModel &model) { model.deleteAlternativeEndingTempoChange(pass, id.toStdString()); },
         pass);
}

void LoopDialogController::deleteSongEvent(qint64 pass, const QString &id) {
    edit([&](LoopDialogModel &model) { model.deleteAlternativeEndingSongEvent(pass, id.toStdString()); },
         pass);
}

void LoopDialogController::deleteBeatPattern(qint64 pass, const QString &id) {
    edit([&](LoopDialogModel &model) { model.deleteAlternativeEndingBeatPattern(pass, id.toStdString()); },
         pass);
}

// Every field that fails is shown: the three fields and the lengths of the
// enabled endings, which are the only others validation() checks.
bool LoopDialogController::trySave() {
    // A failed Save sets _result back to nullopt, even when an earlier one had passed.
    _result = _model.save();
    showErrors(_model.errors(), _model.errors().fields());
    return _result.has_value();
}

}  // namespace zentrik
