/*
 * Passes each edit from the tempo change dialog to its model and then calls edited(), in that
 * order, so that anything reading the model afterwards sees the new value.
 */
#include "features/song_dialogs/tempo_change_dialog_controller.h"

namespace zentrik {

TempoChangeDialogController::TempoChangeDialogController(TempoChangeDialogModel model,
                                                         RecordIdGenerator newId, QObject *parent)
    : RecordDialogController(parent), _model(std::move(model)), _newId(std::move(newId)) {}

void TempoChangeDialogController::setBarIndexText(const QString &text) {
    _model.setBarIndexText(text.toStdString());
    edited();
}

void TempoChangeDialogController::setBpmText(const QString &text) {
    _model.setBpmText(text.toStdString());
    edited();
}

// The model may clamp the value and rewrites the BPM text, so both properties can change from this
// one call.
void TempoChangeDialogController::setBpm(qint64 bpm) {
    _model.setBpm(bpm);
    edited();
}

void TempoChangeDialogController::setBeatsPerBar(qint64 beatsPerBar) {
    _model.setBeatsPerBar(beatsPerBar);
    edited();
}

void TempoChangeDialogController::setBeatUnit(qint64 beatUnit) {
    _model.setBeatUnit(beatUnit);
    edited();
}

bool TempoChangeDialogController::trySave() {
    // Saving comes first because it refreshes the errors shown next; a failure also clears any
    // earlier result.
    _result = _model.save(_newId);
    showErrors(_model.errors(), {TempoChangeDialogModel::barIndexField, TempoChangeDialogModel::bpmField});
    return _result.has_value();
}

}  // namespace zentrik
