/*
 * Keeps the tempo both as a number and as typed text, and builds a tempo change once the texts are
 * valid. Typing moves the number only when the text is a usable tempo, while setting the number
 * always rewrites the text.
 */
#include "features/song_dialogs/tempo_change_dialog_model.h"

#include "features/song_dialogs/dialog_frame.h"

#include <algorithm>

namespace zentrik {

TempoChangeDialogModel::TempoChangeDialogModel(std::optional<SongTempoChange> edited, TempoAndMeter initial,
                                               std::int64_t highestBar)
    : _edited(std::move(edited)),
      _highestBar(highestBar),
      _barIndexText(_edited ? numberText(_edited->barIndex()) : std::string()),
      _bpm(_edited ? _edited->bpm() : initial.bpm),
      _bpmText(numberText(_bpm)),
      _beatsPerBar(_edited ? _edited->beatsPerBar() : initial.beatsPerBar),
      _beatUnit(_edited ? _edited->beatUnit() : initial.beatUnit) {}

std::string TempoChangeDialogModel::title() const {
    return dialogTitle(isEditing(), "tempo change");
}

void TempoChangeDialogModel::setBpmText(std::string text) {
    // Read before the text is moved away. Typing "12" on the way to "120" keeps the previous tempo
    // until the third digit.
    if (const auto bpm = bpmFromText(text)) _bpm = *bpm;
    _bpmText = std::move(text);
}

void TempoChangeDialogModel::setBpm(std::int64_t bpm) {
    // A bpm of 350 becomes 320, and the text then reads "320".
    _bpm = std::clamp(bpm, minimumBpm, maximumBpm);
    _bpmText = numberText(_bpm);
}

FormValidation TempoChangeDialogModel::validation() const {
    FormValidation validation;
    validation.check(barIndexField, validateIntField(_barIndexText, "Bar index", 1, _highestBar))
        .check(bpmField, validateBpm(_bpmText));
    return validation;
}

std::optional<SongTempoChange> TempoChangeDialogModel::save(const RecordIdGenerator &newId) {
    _errors = validation();
    // Also keeps a _bpm left over from an earlier text from being saved under an invalid one.
    if (!_errors.isValid()) return std::nullopt;
    return SongTempoChange({.id = keptOrNewId(_edited, newId),
                            .barIndex = *parseWholeNumber(_barIndexText),
                            .bpm = _bpm,
                            .beatsPerBar = _beatsPerBar,
                            .beatUnit = _beatUnit});
}

}  // namespace zentrik
