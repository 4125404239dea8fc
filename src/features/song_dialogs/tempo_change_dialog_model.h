#pragma once

#include "core/domain/song.h"
#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentrik {

// A tempo and meter: what a new tempo change starts with, and the tempo in
// force at one bar of an alternative ending.
struct TempoAndMeter {
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    bool operator==(const TempoAndMeter &) const = default;
};

// The editable values of the tempo change dialog, from opening to Save.
class TempoChangeDialogModel {
public:
    static constexpr const char *barIndexField = "tempoChangeBarIndexField";
    static constexpr const char *bpmField = "tempoChangeBpmField";

    // `initial` is used only when adding; an edited change brings its own.
    TempoChangeDialogModel(std::optional<SongTempoChange> edited, TempoAndMeter initial,
                           std::int64_t highestBar);

    bool isEditing() const { return _edited.has_value(); }
    std::string title() const;
    std::int64_t highestBar() const { return _highestBar; }
    const std::string &barIndexText() const { return _barIndexText; }
    std::int64_t bpm() const { return _bpm; }
    const std::string &bpmText() const { return _bpmText; }
    std::int64_t beatsPerBar() const { return _beatsPerBar; }
    std::int64_t beatUnit() const { return _beatUnit; }
    // The messages of the last Save.
    const FormValidation &errors() const { return _errors; }

    void setBarIndexText(std::string text) { _barIndexText = std::move(text); }
    // A typed BPM text: the tempo follows only a text within 20..320.
    void setBpmText(std::string text);
    // A tempo from the steps or the slider, clamped to 20..320; the text follows.
    void setBpm(std::int64_t bpm);
    void setBeatsPerBar(std::int64_t beatsPerBar) { _beatsPerBar = beatsPerBar; }
    void setBeatUnit(std::int64_t beatUnit) { _beatUnit = beatUnit; }

    // The messages of the fields for their texts as they are.
    FormValidation validation() const;
    // Validates the fields; the change when all pass, none otherwise.
    std::optional<SongTempoChange> save(const RecordIdGenerator &newId = newRandomRecordId);

private:
    std::optional<SongTempoChange> _edited;
    std::int64_t _highestBar;
    std::string _barIndexText;
    std::int64_t _bpm;
    std::string _bpmText;
    std::int64_t _beatsPerBar;
    std::int64_t _beatUnit;
    FormValidation _errors;
};

}  // namespace zentrik
