/*
 * Holds the dialog's values as the user types them and turns them into a record on save. The
 * accents follow the meter: a change of bar text looks up the beats of that bar and cuts or pads
 * the accents to fit. Validation reads the raw texts, and only save stores its outcome, so
 * errors() reflects the last attempt to save.
 */
#include "features/song_dialogs/beat_pattern_dialog_model.h"

#include "core/domain/whitespace.h"
#include "features/song_dialogs/dialog_frame.h"

namespace zentrik {

std::vector<AccentLevel> defaultAccents(std::int64_t count) {
    // Padding an empty list does the work: a count of 4 gives high, normal, normal, normal.
    return resizeAccents({}, count);
}

std::vector<AccentLevel> resizeAccents(std::vector<AccentLevel> accents, std::int64_t count) {
    // Comes before the cast, since a negative count would become an enormous size.
    if (count < 1) return {AccentLevel::high};
    const auto size = static_cast<std::size_t>(count);
    if (accents.size() >= size) {
        // Accents cut off are lost: going from 4 beats to 3 and back to 4 leaves the fourth
        // normal, whatever it was.
        accents.resize(size);
        return accents;
    }
    if (accents.empty()) accents.push_back(AccentLevel::high);
    accents.resize(size, AccentLevel::normal);
    return accents;
}

std::vector<AccentLevel> cycleAccent(std::vector<AccentLevel> accents, std::size_t index) {
    if (index >= accents.size()) return accents;
    // Indexed by the accent's own number, so the table depends on AccentLevel being declared as
    // high, normal, low, mute.
    static constexpr AccentLevel next[] = {AccentLevel::normal, AccentLevel::low, AccentLevel::mute,
                                           AccentLevel::high};
    accents[index] = next[static_cast<std::size_t>(accents[index])];
    return accents;
}

// Members are initialized in the order of their declaration. The accents call _beatsPerBarAt and
// read _edited, so both must stay declared before _accents.
BeatPatternDialogModel::BeatPatternDialogModel(std::optional<SongBarBeatPattern> edited,
                                               std::int64_t highestBar, BeatsPerBarAtBar beatsPerBarAt)
    : _edited(std::move(edited)),
      _highestBar(highestBar),
      _beatsPerBarAt(std::move(beatsPerBarAt)),
      _barIndexText(_edited ? numberText(_edited->barIndex()) : std::string()),
      _repeatPassText(_edited && _edited->repeatPass() ? numberText(*_edited->repeatPass()) : std::string()),
      _accents(_edited ? _edited->accents() : defaultAccents(_beatsPerBarAt(initialBarIndex()))),
      _subdivision(_edited ? _edited->subdivision() : Subdivision::one) {}

std::string BeatPatternDialogModel::title() const {
    return dialogTitle(isEditing(), "beat pattern");
}

void BeatPatternDialogModel::setBarIndexText(std::string text) {
    _barIndexText = std::move(text);
    // A number outside the song still goes to the lookup, which clamps it; only text that is no
    // number falls back to the initial bar.
    const auto bar = parseWholeNumber(_barIndexText).value_or(initialBarIndex());
    _accents = resizeAccents(std::move(_accents), _beatsPerBarAt(bar));
}

FormValidation BeatPatternDialogModel::validation() const {
    FormValidation validation;
    validation.check(barIndexField, validateIntField(_barIndexText, "Bar index", 1, _highestBar));
    // The repeat pass is optional: blank text passes, while "0" fails the minimum of 1.
    if (!isBlank(_repeatPassText))
        validation.check(repeatPassField, validateIntField(_repeatPassText, "Repeat pass", 1));
    return validation;
}

std::optional<SongBarBeatPattern> BeatPatternDialogModel::save(const RecordIdGenerator &newId) {
    const bool hasRepeatPass = !isBlank(_repeatPassText);
    _errors = validation();
    if (!_errors.isValid()) return std::nullopt;
    // Dereferencing the parsed bar index relies on the validation above having accepted that text.
    return SongBarBeatPattern(
        {.id = keptOrNewId(_edited, newId),
         .barIndex = *parseWholeNumber(_barIndexText),
         .accents = _accents,
         .subdivision = _subdivision,
         .repeatPass = hasRepeatPass ? parseWholeNumber(_repeatPassText) : std::nullopt});
}

}  // namespace zentrik
