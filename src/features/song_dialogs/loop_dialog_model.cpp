/*
 * Holds what the user enters in the loop dialog and turns it into a SongLoop on Save. Texts are
 * stored even when they don't parse and are judged in validation(). Drafts are keyed by pass:
 * draftForPass() reads one without storing it, mutableDraft() creates and holds it on the first
 * change, and setRepeatCountText() drops those that no longer apply. The tempo at a bar of an
 * ending is layered from the song's tempo map and the draft's own changes. save() runs
 * validation() first, and building the endings relies on its having passed.
 */
#include "features/song_dialogs/loop_dialog_model.h"

#include "core/errors.h"
#include "core/timing/tempo_map_evaluator.h"
#include "features/song_dialogs/dialog_frame.h"

#include <algorithm>
#include <string>

namespace zentrik {

namespace {

// Replaces by id, then sorts. Because the record is appended before a stable sort, it lands behind
// others of the same bar: putting a new entry at bar 4 into bars 1, 4, 6 places it third. For
// tempo changes that makes it the one in force at bar 4.
template <typename Record>
void putSortedByBar(std::vector<Record> &records, Record record) {
    std::erase_if(records, [&record](const Record &entry) { return entry.id() == record.id(); });
    records.push_back(std::move(record));
    std::stable_sort(records.begin(), records.end(),
                     [](const Record &a, const Record &b) { return a.barIndex() < b.barIndex(); });
}

template <typename Record>
void eraseId(std::vector<Record> &records, const std::string &id) {
    std::erase_if(records, [&id](const Record &entry) { return entry.id() == id; });
}

// No cue and a cue without a custom file both give nullopt, so callers can compare paths without
// looking at the cue.
std::optional<std::string> customFilePathOf(const SongEvent &event) {
    return event.audioCue() ? event.audioCue()->customFilePath() : std::nullopt;
}

}  // namespace

// Keeps the stored id, so an ending that is edited and saved remains the same record.
AlternativeEndingDraft AlternativeEndingDraft::fromExisting(const SongLoopAlternativeEnding &ending,
                                                            std::int64_t pass) {
    return {.id = ending.id(),
            .pass = pass,
            .enabled = true,
            .lengthText = numberText(ending.lengthBars()),
            .tempoChanges = ending.tempoChanges(),
            .songEvents = ending.songEvents(),
            .beatPatterns = ending.beatPatterns()};
}

AlternativeEndingDraft AlternativeEndingDraft::fresh(std::int64_t pass, std::string id) {
    return {.id = std::move(id), .pass = pass, .enabled = false, .lengthText = "1"};
}

// A stored count beyond the cap builds no more drafts than the cap allows;
// Save then refuses the count. The first stored ending of each pass becomes
// its draft; endings of other passes are left out.
LoopDialogModel::LoopDialogModel(Song song, std::optional<SongLoop> edited, std::int64_t highestBar,
                                 RecordIdGenerator newId)
    : _song(std::move(song)),
      _edited(std::move(edited)),
      _highestBar(highestBar),
      _newId(std::move(newId)),
      _startBarText(_edited ? numberText(_edited->startBar()) : std::string()),
      _endBarText(_edited ? numberText(_edited->endBar()) : std::string()),
      _repeatCountText(numberText(_edited ? _edited->repeatCount() : 2)),
      _passCount(std::clamp<std::int64_t>(_edited ? _edited->repeatCount() : 2, 0, maxLoopRepeatCount) + 1) {
    // A new loop starts with a repeat count of 2, hence three passes, and holds no drafts yet.
    if (!_edited) return;
    for (const SongLoopAlternativeEnding &ending : _edited->alternativeEndings()) {
        const std::int64_t pass = ending.repeatPass();
        if (pass >= 1 && pass <= _passCount && !_changedDrafts.contains(pass))
            _changedDrafts.emplace(pass, AlternativeEndingDraft::fromExisting(ending, pass));
    }
}

std::string LoopDialogModel::title() const {
    return dialogTitle(isEditing(), "loop");
}

// The enabled drafts of the passes that remain stay, their lengths written
// as numbers where they read as one; every other pass starts afresh.
bool LoopDialogModel::setRepeatCountText(std::string text) {
    // The text is stored before the check so that validation() can report it. A refused text
    // leaves the passes alone, so clearing the field while typing a new count loses no endings.
    _repeatCountText = std::move(text);
    const auto count = parseWholeNumber(_repeatCountText);
    if (!count || *count < 1 || *count > maxLoopRepeatCount) return false;
    _passCount = *count + 1;
    // Going from count 4 to 1 leaves passes 1 and 2; the drafts of passes 3 to 5 are gone and
    // don't return when the count is raised again. Disabled drafts go too, with the entries they
    // held.
    std::erase_if(_changedDrafts,
                  [this](const auto &entry) { return !entry.second.enabled || entry.first > _passCount; });
    for (auto &[pass, draft] : _changedDrafts) {
        if (const auto length = parseWholeNumber(draft.lengthText)) draft.lengthText = numberText(*length);
    }
    return true;
}

std::optional<AlternativeEndingDraft> LoopDialogModel::draftForPass(std::int64_t pass) const {
    if (pass < 1 || pass > _passCount) return std::nullopt;
    const auto changed = _changedDrafts.find(pass);
    // A fresh draft returned here has no id and isn't held, so showing many passes doesn't fill
    // the map.
    return changed == _changedDrafts.end() ? AlternativeEndingDraft::fresh(pass) : changed->second;
}

// Creates the draft on first use and gives it its id then, so ids are drawn only for passes that
// are changed. The pointer leads into the map and is valid until that draft is erased, which
// setRepeatCountText() may do.
AlternativeEndingDraft *LoopDialogModel::mutableDraft(std::int64_t pass) {
    if (pass < 1 || pass > _passCount) return nullptr;
    auto changed = _changedDrafts.find(pass);
    if (changed == _changedDrafts.end())
        changed = _changedDrafts.emplace(pass, AlternativeEndingDraft::fresh(pass, _newId())).first;
    return &changed->second;
}

void LoopDialogModel::updateAlternativeEndingEnabled(std::int64_t pass, bool enabled) {
    if (auto *draft = mutableDraft(pass)) draft->enabled = enabled;
}

void LoopDialogModel::updateAlternativeEndingLength(std::int64_t pass, std::string text) {
    if (auto *draft = mutableDraft(pass)) draft->lengthText = std::move(text);
}

std::int64_t LoopDialogModel::maximumAlternativeEndingLength(std::int64_t pass) const {
    const auto draft = draftForPass(pass);
    const auto length = draft ? parseWholeNumber(draft->lengthText) : std::nullopt;
    // "8" gives 8, while "0" or a text that is no number gives 1, so callers can use the result as
    // the upper end of a clamp from 1.
    return std::max<std::int64_t>(1, length.value_or(1));
}

TempoAndMeter LoopDialogModel::tempoAtLoopStart() const {
    const TempoAndMeter songStart{_song.startBpm(), _song.beatsPerBar(), _song.beatUnit()};
    // Must come before the clamp below, whose upper limit may not be less than its lower one.
    if (_song.endBar() < 1) return songStart;
    // With a song of 16 bars, a start bar text of "40" looks up bar 16, and one that is no number
    // looks up bar 1.
    const std::int64_t startBar =
        std::clamp<std::int64_t>(parseWholeNumber(_startBarText).value_or(1), 1, _song.endBar());
    try {
        const TempoMapState state = TempoMapEvaluator().resolveAtBar(_song, startBar);
        return {state.bpm, state.beatsPerBar, state.beatUnit};
    } catch (const InvalidArgumentError &) {
        // A tempo change outside the song's bars: the map has no answer yet.
        return songStart;
    }
}

TempoAndMeter LoopDialogModel::alternativeEndingConfigAtBar(std::int64_t pass, std::int64_t bar) const {
    TempoAndMeter config = tempoAtLoopStart();
    const auto draft = draftForPass(pass);
    if (!draft) return config;
    bar = std::clamp<std::int64_t>(bar, 1, maximumAlternativeEndingLength(pass));
    // Stored endings bring their changes in whatever order they were saved, and the loop below
    // stops at the first later bar, so a copy is sorted.
    auto changes = draft->tempoChanges;
    std::stable_sort(changes.begin(), changes.end(), [](const SongTempoChange &a, const SongTempoChange &b) {
        return a.barIndex() < b.barIndex();
    });
    // The last change at or before the bar wins and sets all three values. With changes at bars 3
    // and 5 in an ending of 8 bars, bar 2 keeps the loop start's tempo, bar 4 takes the first
    // change, and bar 12, clamped to 8, takes the second.
    for (const SongTempoChange &change : changes) {
        if (change.barIndex() > bar) break;
        config = {change.bpm(), change.beatsPerBar(), change.beatUnit()};
    }
    return config;
}

void LoopDialogModel::putAlternativeEndingTempoChange(std::int64_t pass, SongTempoChange change) {
    if (auto *draft = mutableDraft(pass)) putSortedByBar(draft->tempoChanges, std::move(change));
}

void LoopDialogModel::putAlternativeEndingBeatPattern(std::int64_t pass, SongBarBeatPattern pattern) {
    if (auto *draft = mutableDraft(pass)) putSortedByBar(draft->beatPatterns, std::move(pattern));
}

void LoopDialogModel::putAlternativeEndingSongEvent(std::int64_t pass, SongEvent event) {
    auto *draft = mutableDraft(pass);
    if (!draft) return;
    // Runs before the put, which erases the old entry and its path with it. Changing a cue file
    // from a to b and then to c notes both a and b. Nothing is deleted here; the paths leave with
    // save().
    for (const SongEvent &old : draft->songEvents) {
        if (old.id() != event.id()) continue;
        const auto oldPath = customFilePathOf(old);
        if (oldPath && !oldPath->empty() && oldPath != customFilePathOf(event))
            _replacedCueFiles.push_back(*oldPath);
        break;
    }
    putSortedByBar(draft->songEvents, std::move(event));
}

void LoopDialogModel::deleteAlternativeEndingTempoChange(std::int64_t pass, const std::string &id) {
    if (auto *draft = mutableDraft(pass)) eraseId(draft->tempoChanges, id);
}

void LoopDialogModel::deleteAlternativeEndingSongEvent(std::int64_t pass, const std::string &id) {
    if (auto *draft = mutableDraft(pass)) eraseId(draft->songEvents, id);
}

void LoopDialogModel::deleteAlternativeEndingBeatPattern(std::int64_t pass, const std::string &id) {
    if (auto *draft = mutableDraft(pass)) eraseId(draft->beatPatterns, id);
}

// Call only after validation() has passed: the length is dereferenced without a check. Disabled
// drafts are skipped before that, as their texts aren't validated. The map's order puts the
// endings in ascending pass order.
std::vector<SongLoopAlternativeEnding> LoopDialogModel::resolvedAlternativeEndings() const {
    std::vector<SongLoopAlternativeEnding> endings;
    for (const auto &[pass, draft] : _changedDrafts) {
        if (!draft.enabled) continue;
        endings.emplace_back(
            SongLoopAlternativeEnding::Fields{.id = draft.id,
                                              .repeatPass = draft.pass,
                                              .lengthBars = *parseWholeNumber(draft.lengthText),
                                              .tempoChanges = draft.tempoChanges,
                                              .songEvents = draft.songEvents,
                                              .beatPatterns = draft.beatPatterns});
    }
    return endings;
}

FormValidation LoopDialogModel::validation() const {
    FormValidation validation;
    validation.check(startBarField, validateIntField(_startBarText, "Start bar", 1, _highestBar));
    auto endError = validateIntField(_endBarText, "End bar", 1, _highestBar);
    const auto start = parseWholeNumber(_startBarText);
    const auto end = parseWholeNumber(_endBarText);
    // Compared only when the end bar has no message of its own, so that one isn't overwritten.
    // Start 6 with end 4 puts the message on the end bar field; equal bars pass and make a loop of
    // one bar.
    if (!endError && start && end && *end < *start)
        endError = "End bar must be greater than or equal to start bar";
    validation.check(endBarField, std::move(endError))
        .check(repeatCountField, validateIntField(_repeatCountText, "Repeat count", 1, maxLoopRepeatCount));
    for (const auto &[pass, draft] : _changedDrafts) {
        if (!draft.enabled) continue;
        validation.check(endingLengthFieldPrefix + std::to_string(pass),
                         validateIntField(draft.lengthText, "Ending bars", 1));
    }
    return validation;
}

// Stores the messages even when it fails, since the controller reads them from errors()
// afterwards. The dereferences below rely on the check. The cue file list is copied, so a repeated
// Save hands it back again.
std::optional<SavedLoop> LoopDialogModel::save() {
    _errors = validation();
    if (!_errors.isValid()) return std::nullopt;
    SongLoop::Fields fields{.id = keptOrNewId(_edited, _newId),
                            .startBar = *parseWholeNumber(_startBarText),
                            .endBar = *parseWholeNumber(_endBarText),
                            .repeatCount = *parseWholeNumber(_repeatCountText),
                            .alternativeEndings = resolvedAlternativeEndings()};
    return SavedLoop{SongLoop(std::move(fields)), _replacedCueFiles};
}

}  // namespace zentrik
