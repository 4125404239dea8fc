#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/song.h"
#include "core/domain/subdivision.h"
#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Beats per bar in force at a bar; the function clamps the bar into its range.
using BeatsPerBarAtBar = std::function<std::int64_t(std::int64_t bar)>;

// High for the first beat, then normal; at least one accent.
std::vector<AccentLevel> defaultAccents(std::int64_t count);
// Cut to `count`, or padded with normal beats (high first when empty); a count
// below 1 gives the single accent high.
std::vector<AccentLevel> resizeAccents(std::vector<AccentLevel> accents, std::int64_t count);
// The accent at `index` one step along high, normal, low, mute, high.
std::vector<AccentLevel> cycleAccent(std::vector<AccentLevel> accents, std::size_t index);

// The editable values of the beat pattern dialog, from opening to Save.
class BeatPatternDialogModel {
public:
    static constexpr const char *barIndexField = "songBeatPatternBarIndexField";
    static constexpr const char *repeatPassField = "songBeatPatternRepeatPassField";

    BeatPatternDialogModel(std::optional<SongBarBeatPattern> edited, std::int64_t highestBar,
                           BeatsPerBarAtBar beatsPerBarAt);

    bool isEditing() const { return _edited.has_value(); }
    std::string title() const;
    std::int64_t highestBar() const { return _highestBar; }
    const std::string &barIndexText() const { return _barIndexText; }
    const std::string &repeatPassText() const { return _repeatPassText; }
    const std::vector<AccentLevel> &accents() const { return _accents; }
    Subdivision subdivision() const { return _subdivision; }
    const FormValidation &errors() const { return _errors; }

    // Resizes the accents to the meter of the bar the text names (the initial
    // bar while it names none).
    void setBarIndexText(std::string text);
    void setRepeatPassText(std::string text) { _repeatPassText = std::move(text); }
    void setSubdivision(Subdivision subdivision) { _subdivision = subdivision; }
    void cycleAccentAt(std::size_t index) { _accents = cycleAccent(std::move(_accents), index); }

    // The messages of the fields for their texts as they are.
    FormValidation validation() const;
    std::optional<SongBarBeatPattern> save(const RecordIdGenerator &newId = newRandomRecordId);

private:
    std::int64_t initialBarIndex() const { return _edited ? _edited->barIndex() : 1; }

    std::optional<SongBarBeatPattern> _edited;
    std::int64_t _highestBar;
    BeatsPerBarAtBar _beatsPerBarAt;
    std::string _barIndexText;
    std::string _repeatPassText;
    std::vector<AccentLevel> _accents;
    Subdivision _subdivision;
    FormValidation _errors;
};

}  // namespace zentrik
