/*
 * Passes the dialog's edits on to the model and turns the model's values into Qt types. Each
 * setter changes the model first and calls edited() afterwards, so whatever that triggers reads
 * the new value. Saving goes through trySave, which keeps the record and shows the field errors.
 */
#include "features/song_dialogs/beat_pattern_dialog_controller.h"

#include "features/songs/song_editor_texts.h"

namespace zentrik {

namespace {
// Bounds the casts from int to Subdivision in both directions: the labels offered and the indexes
// accepted are 0 to 7.
constexpr int subdivisionCount = 8;
}

BeatPatternDialogController::BeatPatternDialogController(BeatPatternDialogModel model,
                                                         RecordIdGenerator newId, QObject *parent)
    : RecordDialogController(parent), _model(std::move(model)), _newId(std::move(newId)) {}

QStringList BeatPatternDialogController::accents() const {
    QStringList letters;
    for (const AccentLevel accent : _model.accents())
        letters.append(QString::fromUtf8(accentShortLabel(accent).data(),
                                         static_cast<qsizetype>(accentShortLabel(accent).size())));
    return letters;
}

QStringList BeatPatternDialogController::subdivisionLabels() const {
    QStringList labels;
    for (int index = 0; index < subdivisionCount; ++index) {
        labels.append(QString::fromStdString(displayLabel(static_cast<Subdivision>(index))));
    }
    return labels;
}

void BeatPatternDialogController::setBarIndexText(const QString &text) {
    // This may also resize the accents, as another bar can have another meter.
    _model.setBarIndexText(text.toStdString());
    edited();
}

void BeatPatternDialogController::setRepeatPassText(const QString &text) {
    _model.setRepeatPassText(text.toStdString());
    edited();
}

void BeatPatternDialogController::setSubdivision(int index) {
    if (index < 0 || index >= subdivisionCount) return;
    _model.setSubdivision(static_cast<Subdivision>(index));
    edited();
}

void BeatPatternDialogController::cycleAccent(int beat) {
    // Checked before the cast, which would turn -1 into a huge index. The upper end is left to the
    // model, where an index past the last beat changes nothing.
    if (beat < 0) return;
    _model.cycleAccentAt(static_cast<std::size_t>(beat));
    edited();
}

bool BeatPatternDialogController::trySave() {
    // Each attempt replaces the result, so a failed one also discards the record of an earlier
    // success.
    _result = _model.save(_newId);
    // Has to follow save, which is what refreshes the model's errors.
    showErrors(_model.errors(),
               {BeatPatternDialogModel::barIndexField, BeatPatternDialogModel::repeatPassField});
    return _result.has_value();
}

}  // namespace zentrik
