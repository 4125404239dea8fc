/*
 * Holds the dialog's values as typed and turns them into a song event on save. The constructor
 * fills the fields from the edited event or with defaults, and setters then replace them without
 * checking. validation() judges the current texts, and save() builds the event only after that
 * passes. Texts of cue types that are not chosen stay in the fields, so switching the type back
 * and forth loses nothing; buildAudioCue() leaves them out of the result.
 */
#include "features/song_dialogs/song_event_dialog_model.h"

#include "core/domain/whitespace.h"
#include "features/song_dialogs/dialog_frame.h"

#include <algorithm>

namespace zentrik {

namespace {

std::string trimmed(const std::string &text) {
    return std::string(trimWhitespace(text));
}

// A new event, an event without a cue and a cue without this text all give an empty field. The
// reader is called only when a cue exists.
template <typename Read>
std::string cueText(const std::optional<SongEvent> &event, Read read) {
    if (!event || !event->audioCue()) return {};
    return read(*event->audioCue()).value_or(std::string());
}

}  // namespace

// The parameter is moved into _edited first, so the later initialisers must read _edited; this
// relies on it being declared before them. A new event starts with an empty bar, "0" bars before
// and a volume of 100.
SongEventDialogModel::SongEventDialogModel(std::optional<SongEvent> edited, std::int64_t highestBar)
    : _edited(std::move(edited)),
      _highestBar(highestBar),
      _barIndexText(_edited ? numberText(_edited->barIndex()) : std::string()),
      _labelText(_edited ? _edited->label() : std::string()),
      _barsBeforeText(_edited ? numberText(_edited->audioCueBarsBefore()) : std::string("0")),
      _voiceText(cueText(_edited, [](const AudioCue &cue) { return cue.voiceText(); })),
      _customFilePathText(cueText(_edited, [](const AudioCue &cue) { return cue.customFilePath(); })),
      _customFileNameText(cueText(_edited, [](const AudioCue &cue) { return cue.customFileDisplayName(); })),
      _volumePercent(100) {
    if (_edited && _edited->audioCue()) {
        const AudioCue &cue = *_edited->audioCue();
        _cueType = cue.type();
        _voice = cue.voiceIdentifier();
        _volumePercent = cue.volumePercent();
    }
}

std::string SongEventDialogModel::title() const {
    return dialogTitle(isEditing(), "song event");
}

bool SongEventDialogModel::isCustomFileMissing() const {
    // A path of nothing but spaces counts as missing, and other cue types never miss a file.
    return _cueType == AudioCueType::customFile && isBlank(_customFilePathText);
}

bool SongEventDialogModel::canPreviewVoice() const {
    return !isBlank(_voiceText);
}

void SongEventDialogModel::applyVoices(std::vector<TextToSpeechVoice> voices) {
    _voices = std::move(voices);
    _voiceError.reset();
    const bool known = std::any_of(_voices.begin(), _voices.end(), [this](const TextToSpeechVoice &voice) {
        return voice.identifier() == _voice;
    });
    // An empty list also drops the chosen voice, as nothing in it can match. Saving then stores no
    // voice identifier.
    if (_voice && !known) _voice.reset();
}

void SongEventDialogModel::applyImportedFile(const PickedLinkedAudioFile &file) {
    // Path and name change together, so the name shown belongs to the file that will be saved.
    _customFilePathText = file.path();
    _customFileNameText = file.name();
}

std::optional<AudioCue> SongEventDialogModel::buildAudioCue() const {
    if (!_cueType) return std::nullopt;
    const bool voice = *_cueType == AudioCueType::voice;
    const bool file = *_cueType == AudioCueType::customFile;
    using Text = std::optional<std::string>;
    // A voice cue saved after a file was picked keeps its voice text and drops the path. A blank
    // text of the chosen type becomes an empty string rather than none, so save() rules that out
    // beforehand.
    return AudioCue({.type = *_cueType,
                     .voiceText = voice ? Text(trimmed(_voiceText)) : std::nullopt,
                     .voiceIdentifier = voice ? _voice : std::nullopt,
                     .customFilePath = file ? Text(trimmed(_customFilePathText)) : std::nullopt,
                     .customFileDisplayName = file ? Text(trimmed(_customFileNameText)) : std::nullopt,
                     .volumePercent = _volumePercent});
}

FormValidation SongEventDialogModel::validation() const {
    const auto mustNotBeEmpty = [](const std::string &text, const char *message) {
        return isBlank(text) ? std::optional<std::string>(message) : std::nullopt;
    };
    FormValidation validation;
    validation.check(barIndexField, validateIntField(_barIndexText, "Bar index", 1, _highestBar))
        .check(labelField, mustNotBeEmpty(_labelText, "Label must not be empty"))
        .check(barsBeforeField, validateIntField(_barsBeforeText, "Bars before", 0));
    // Checked only for a voice cue: for other types the text is not saved, and a hidden field must
    // not block the save.
    if (_cueType == AudioCueType::voice) {
        validation.check(voiceTextField, mustNotBeEmpty(_voiceText, "Voice text must not be empty"));
    }
    return validation;
}

std::optional<SongEvent> SongEventDialogModel::save(const RecordIdGenerator &newId) {
    _errors = validation();
    // A missing file has no field message in validation(), so it needs its own test. Passing both
    // also lets the parsed numbers below be dereferenced without a check.
    if (!_errors.isValid() || isCustomFileMissing()) return std::nullopt;
    return SongEvent({.id = keptOrNewId(_edited, newId),
                      .barIndex = *parseWholeNumber(_barIndexText),
                      .label = trimmed(_labelText),
                      .audioCue = buildAudioCue(),
                      .audioCueBarsBefore = *parseWholeNumber(_barsBeforeText)});
}

}  // namespace zentrik
