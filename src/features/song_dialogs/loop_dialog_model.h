#pragma once

#include "core/domain/song.h"
#include "core/domain/song_playback_length.h"
#include "features/song_dialogs/tempo_change_dialog_model.h"
#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// A loop plays repeatCount + 1 passes of at least one bar each, so a larger
// count always unrolls past the most playback bars a song may have.
inline constexpr std::int64_t maxLoopRepeatCount = maxPlaybackBars - 1;

// The editable form of one pass's alternative ending.
struct AlternativeEndingDraft {
    std::string id;
    std::int64_t pass;
    bool enabled;
    std::string lengthText;
    std::vector<SongTempoChange> tempoChanges{};
    std::vector<SongEvent> songEvents{};
    std::vector<SongBarBeatPattern> beatPatterns{};

    // The stored ending as an enabled draft.
    static AlternativeEndingDraft fromExisting(const SongLoopAlternativeEnding &ending, std::int64_t pass);
    // A disabled draft of length "1"; its id is given once it is changed.
    static AlternativeEndingDraft fresh(std::int64_t pass, std::string id = {});
    bool operator==(const AlternativeEndingDraft &) const = default;
};

// What a saved loop dialog hands back: the loop, and the cue files its ending
// edits replaced, for the editor's deletion queue.
struct SavedLoop {
    SongLoop loop;
    std::vector<std::string> replacedCueFiles;
};

// The editable values of the loop dialog with its alternative endings, from
// opening to Save. There is one draft per pass 1..repeatCount + 1; only the
// drafts that differ from a fresh one are held (the stored endings and the
// ones the user changed), so that a count of 99,999 costs no more than 3.
class LoopDialogModel {
public:
    static constexpr const char *startBarField = "songLoopStartBarField";
    static constexpr const char *endBarField = "songLoopEndBarField";
    static constexpr const char *repeatCountField = "songLoopRepeatCountField";
    // Followed by the pass.
    static constexpr const char *endingLengthFieldPrefix = "songLoopAlternativeEndingLength-";

    // `song` is the editor's working copy: its end bar and tempo map give the
    // endings' tempo.
    LoopDialogModel(Song song, std::optional<SongLoop> edited, std::int64_t highestBar,
                    RecordIdGenerator newId = newRandomRecordId);

    bool isEditing() const { return _edited.has_value(); }
    std::string title() const;
    std::int64_t highestBar() const { return _highestBar; }
    const std::string &startBarText() const { return _startBarText; }
    const std::string &endBarText() const { return _endBarText; }
    const std::string &repeatCountText() const { return _repeatCountText; }
    // The number of passes, each with a draft.
    std::int64_t passCount() const { return _passCount; }
    const std::vector<std::string> &replacedCueFiles() const { return _replacedCueFiles; }
    const FormValidation &errors() const { return _errors; }

    void setStartBarText(std::string text) { _startBarText = std::move(text); }
    void setEndBarText(std::string text) { _endBarText = std::move(text); }
    // Rebuilds the drafts for a count from 1 to the cap (true then); other
    // texts leave them.
    bool setRepeatCountText(std::string text);

    // The pass's draft; none outside 1..passCount.
    std::optional<AlternativeEndingDraft> draftForPass(std::int64_t pass) const;
    void updateAlternativeEndingEnabled(std::int64_t pass, bool enabled);
    void updateAlternativeEndingLength(std::int64_t pass, std::string text);
    // The highest bar of the ending: its length, 1 when that is no number or
    // below 1.
    std::int64_t maximumAlternativeEndingLength(std::int64_t pass) const;
    // The tempo in force at bar `bar` of the pass's ending: the song's at the
    // loop's start bar, then the ending's own changes up to that bar. Falls
    // back to the song's start tempo and meter when the song's tempo map can't
    // be evaluated.
    TempoAndMeter alternativeEndingConfigAtBar(std::int64_t pass, std::int64_t bar) const;

    // A sub-dialog's result: added, or replacing the entries with its id;
    // each list stays sorted by bar.
    void putAlternativeEndingTempoChange(std::int64_t pass, SongTempoChange change);
    void putAlternativeEndingBeatPattern(std::int64_t pass, SongBarBeatPattern pattern);
    // As above; an edit that replaced or dropped a custom cue file notes the
    // old file for deletion once the loop is saved.
    void putAlternativeEndingSongEvent(std::int64_t pass, SongEvent event);
    void deleteAlternativeEndingTempoChange(std::int64_t pass, const std::string &id);
    void deleteAlternativeEndingSongEvent(std::int64_t pass, const std::string &id);
    void deleteAlternativeEndingBeatPattern(std::int64_t pass, const std::string &id);

    // The messages of the three fields and of every enabled ending's length
    // for their texts as they are.
    FormValidation validation() const;
    // Validates the three fields and every enabled ending's length.
    std::optional<SavedLoop> save();

private:
    // The pass's draft, held from now on; null outside 1..passCount.
    AlternativeEndingDraft *mutableDraft(std::int64_t pass);
    TempoAndMeter tempoAtLoopStart() const;
    std::vector<SongLoopAlternativeEnding> resolvedAlternativeEndings() const;

    Song _song;
    std::optional<SongLoop> _edited;
    std::int64_t _highestBar;
    RecordIdGenerator _newId;
    std::string _startBarText;
    std::string _endBarText;
    std::string _repeatCountText;
    std::int64_t _passCount;
    // The drafts that differ from a fresh one, by pass.
    std::map<std::int64_t, AlternativeEndingDraft> _changedDrafts;
    std::vector<std::string> _replacedCueFiles;
    FormValidation _errors;
};

}  // namespace zentrik
