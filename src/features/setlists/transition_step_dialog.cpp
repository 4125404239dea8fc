/*
 * Keeps the state of one add or edit form for a transition step and turns it into a stored step on
 * save. Setters change a copy of the fields and pass it through changeFields, which refreshes
 * visible messages, to replace, which publishes the new state. Voice loading, file picking and
 * previews are coroutines that hold a QPointer and check it on resuming, since the dialog may be
 * gone by then. save and close clear _open, which keeps a late voice list or an ended preview from
 * changing a finished form. Storing the step is left to the controller.
 */
#include "features/setlists/transition_step_dialog.h"

#include "core/domain/enum_names.h"
#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "features/setlists/setlist_texts.h"
#include "features/setlists/setlists_screen_controller.h"

#include "async/guarded.h"
#include "async/unawaited.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace zentrik {

namespace {

// No message becomes an empty string, which changeFields reads as "this field shows no error".
QString optionalMessage(const std::optional<std::string> &message) {
    return message ? QString::fromStdString(*message) : QString();
}

std::string trimmed(const std::string &text) {
    return std::string(trimWhitespace(text));
}

}  // namespace

QString TransitionStepDialogState::type() const {
    return QString::fromStdString(std::string(enumName(fields.type)));
}

QString TransitionStepDialogState::cueType() const {
    return QString::fromStdString(std::string(enumName(fields.cueType)));
}

bool TransitionStepDialogState::canPreviewVoice() const {
    // Text of only whitespace counts as empty. voiceStatus is filled when loading voices failed or
    // found none, so either case turns the preview off.
    return !trimmed(fields.voiceText).empty() && voiceStatus.isEmpty();
}

TransitionStepDialog::TransitionStepDialog(Services services, std::string setlistId, std::string itemId,
                                           std::optional<SetlistTransitionStep> step, QObject *parent)
    : QObject(parent),
      _services(services),
      _setlistId(std::move(setlistId)),
      _itemId(std::move(itemId)),
      _editedStep(std::move(step)) {
    // The fields are filled before the voices are requested, because loadVoices starts at once and
    // checks the chosen voice against them.
    _state.fields = _editedStep ? TransitionStepFormFields::forStep(*_editedStep)
                                : TransitionStepFormFields::forNewStep();
    zt::async::unawaited(loadVoices());
}

TransitionStepDialog::~TransitionStepDialog() = default;

QString TransitionStepDialog::title() const {
    return _editedStep ? QStringLiteral("Edit transition step") : QStringLiteral("Add transition step");
}

namespace {

template <typename E>
QStringList namesOf() {
    QStringList names;
    // The length is passed along because a name's data() need not end in a null character.
    for (const auto value : enumValues<E>())
        names.append(
            QString::fromUtf8(enumName(value).data(), static_cast<qsizetype>(enumName(value).size())));
    return names;
}

}  // namespace

QStringList TransitionStepDialog::stepTypes() {
    return namesOf<SetlistTransitionStepType>();
}

QStringList TransitionStepDialog::cueTypes() {
    return namesOf<AudioCueType>();
}

QString TransitionStepDialog::stepTypeLabel(const QString &typeName) {
    // The wrapped function is called within this statement, so capturing the argument by reference
    // is fine.
    return zt::async::guarded([&] {
        return QString::fromStdString(
            transitionStepTypeLabel(enumByName<SetlistTransitionStepType>(typeName.toStdString())));
    })();
}

QString TransitionStepDialog::cueTypeLabel(const QString &cueTypeName) {
    return zt::async::guarded([&] {
        return QString::fromStdString(
            std::string(audioCueTypeLabel(enumByName<AudioCueType>(cueTypeName.toStdString()))));
    })();
}

// After construction the state is assigned only here, so no change goes without its signal.
// Callers copy the state, edit the copy and hand it over whole.
void TransitionStepDialog::replace(TransitionStepDialogState state) {
    _state = std::move(state);
    emit stateChanged();
}

// A field that shows a message (since the last Save) shows the message of its
// text now, none once it passes.
void TransitionStepDialog::changeFields(TransitionStepFormFields fields) {
    auto state = _state;
    state.fields = std::move(fields);
    const auto errors = validateTransitionStepForm(state.fields);
    const auto follow = [](QString &shown, const std::optional<std::string> &now) {
        // Before the first save all messages are empty, so a wrong entry stays silent while
        // typing. After a failed save the message follows the text. Once it has cleared, a new
        // mistake in that field shows up only at the next save.
        if (!shown.isEmpty()) shown = optionalMessage(now);
    };
    follow(state.countInBarsError, errors.countInBars);
    follow(state.minutesError, errors.minutes);
    follow(state.secondsError, errors.seconds);
    follow(state.voiceTextError, errors.voiceText);
    replace(std::move(state));
}

// The pointer to member selects the text field, which lets the text setters share one path through
// validation.
void TransitionStepDialog::changeText(std::string TransitionStepFormFields::*field, const QString &text) {
    auto fields = _state.fields;
    fields.*field = text.toStdString();
    changeFields(std::move(fields));
}

void TransitionStepDialog::setType(const QString &typeName) {
    changeFields(_state.fields.withType(enumByName<SetlistTransitionStepType>(typeName.toStdString())));
}

void TransitionStepDialog::setCueType(const QString &cueTypeName) {
    auto fields = _state.fields;
    fields.cueType = enumByName<AudioCueType>(cueTypeName.toStdString());
    changeFields(std::move(fields));
}

void TransitionStepDialog::setCountInBars(const QString &text) {
    changeText(&TransitionStepFormFields::countInBars, text);
}

void TransitionStepDialog::setMinutes(const QString &text) {
    changeText(&TransitionStepFormFields::minutes, text);
}

void TransitionStepDialog::setSeconds(const QString &text) {
    changeText(&TransitionStepFormFields::seconds, text);
}

void TransitionStepDialog::setVoiceText(const QString &text) {
    changeText(&TransitionStepFormFields::voiceText, text);
}

void TransitionStepDialog::setVoiceIdentifier(const QString &identifier) {
    auto fields = _state.fields;
    // The "Default" row made by loadVoices carries an empty identifier; it is kept as nullopt, so
    // no particular voice is requested.
    fields.voiceIdentifier = identifier.isEmpty() ? std::nullopt : std::optional(identifier.toStdString());
    changeFields(std::move(fields));
}

QCoro::Task<void> TransitionStepDialog::loadVoices() {
    // A QPointer turns null when the dialog is destroyed. It is made before the wait, because
    // afterwards `this` may no longer be valid to ask.
    const QPointer self(this);
    std::vector<TextToSpeechVoice> voices;
    try {
        voices = co_await _services.engine.getAvailableVoices();
    } catch (const std::exception &error) {
        // Checked before logging, since the logger is a member of the dialog.
        if (!self) co_return;
        _logger.warning("Failed to load available voices.", errorText(error));
        if (!_open) co_return;
        auto state = _state;
        state.voicesLoading = false;
        state.voiceStatus = QStringLiteral("Voice cues are not available on this device.");
        replace(std::move(state));
        co_return;
    }
    if (!self || !_open) co_return;
    // Copied after the wait and not before it; an earlier copy would undo what the user typed
    // while the voices were loading.
    auto state = _state;
    state.voicesLoading = false;
    state.voices = {QVariant::fromValue(VoiceOption{QStringLiteral("Default"), QString()})};
    // A voice without an identifier gets an empty one, so choosing it has the same effect as
    // choosing "Default".
    for (const auto &voice : voices) {
        state.voices.append(
            QVariant::fromValue(VoiceOption{QString::fromStdString(voice.displayLabel()),
                                            QString::fromStdString(voice.identifier().value_or(""))}));
    }
    // Without voices the "Default" row goes too, leaving the list empty beside the status text.
    if (voices.empty()) {
        state.voices.clear();
        state.voiceStatus = QStringLiteral("No voices available. Install a TTS engine on this device.");
    }
    const auto &chosen = state.fields.voiceIdentifier;
    // none_of is true for an empty list, so the choice is also dropped when no voices exist. A
    // failed load returned earlier and keeps it.
    if (chosen &&
        std::ranges::none_of(voices, [&](const auto &voice) { return voice.identifier() == chosen; })) {
        state.fields.voiceIdentifier.reset();  // the default voice speaks instead
    }
    replace(std::move(state));
}

void TransitionStepDialog::pickCustomFile() {
    zt::async::unawaited(pickAndImport());
}

QCoro::Task<void> TransitionStepDialog::pickAndImport() {
    const QPointer self(this);
    auto picked = co_await _services.picker.pickAudioFile();
    // An empty result means no file was picked; the form then stays as it is.
    if (!self || !_open || !picked) co_return;
    const auto stored = co_await _services.importService.importPickedAudioFile(std::move(*picked));
    if (!self) co_return;
    // The file it replaces (the edited step's or an earlier pick's copy) goes once the step is saved.
    const auto former = trimmed(_state.fields.customFilePath);
    // Replaced files add up over several picks. If the edited step uses a.wav and the user picks
    // b.wav and then c.wav, the list holds the a.wav path and the copy of b.wav, and the field
    // names the copy of c.wav.
    if (!former.empty()) _replacedFiles.push_back(former);
    auto fields = _state.fields;
    fields.customFilePath = stored.path();
    fields.customFileDisplayName = stored.name();
    changeFields(std::move(fields));
}

void TransitionStepDialog::toggleVoicePreview() {
    zt::async::unawaited(_state.voicePreviewPlaying ? stopPreviews(true) : previewVoice());
}

void TransitionStepDialog::toggleFilePreview() {
    zt::async::unawaited(_state.filePreviewPlaying ? stopPreviews(false) : previewFile());
}

QCoro::Task<void> TransitionStepDialog::previewVoice() {
    const auto text = trimmed(_state.fields.voiceText);
    if (text.empty()) co_return;
    const QPointer self(this);
    auto state = _state;
    // Set before the wait, so that a second press while the voice speaks reaches stopPreviews
    // instead of starting another preview.
    state.voicePreviewPlaying = true;
    replace(std::move(state));
    try {
        co_await _services.engine.speakCue(text, _state.fields.voiceIdentifier);
    } catch (const std::exception &error) {
        if (self) {
            _logger.warning("Failed to preview voice cue.", errorText(error));
            emit notice(QStringLiteral("Voice preview failed. TTS is not available."));
        }
    }
    // Reached after success and failure alike, so a failed preview also resets its flag. The state
    // is copied afresh to keep edits made during playback.
    if (!self || !_open) co_return;
    auto done = _state;
    done.voicePreviewPlaying = false;
    replace(std::move(done));
}

QCoro::Task<void> TransitionStepDialog::previewFile() {
    const auto path = trimmed(_state.fields.customFilePath);
    if (path.empty()) co_return;
    const QPointer self(this);
    auto state = _state;
    state.filePreviewPlaying = true;
    replace(std::move(state));
    try {
        // The mixer's cue factor alone: the cue's own volume is not applied to previews.
        co_await _services.engine.playLinkedAudio(path, std::chrono::microseconds(0),
                                                  _services.previewVolume);
    } catch (const std::exception &error) {
        // A failed file preview is only logged; unlike a failed voice preview it sends no notice.
        if (self) _logger.warning("Failed to preview custom file cue.", errorText(error));
    }
    if (!self || !_open) co_return;
    auto done = _state;
    done.filePreviewPlaying = false;
    replace(std::move(done));
}

// `voice` only selects which flag is cleared, true for the voice preview and false for the file
// preview; the engine's stop call is the same for both.
QCoro::Task<void> TransitionStepDialog::stopPreviews(bool voice) {
    const QPointer self(this);
    co_await _services.engine.stop();
    if (!self) co_return;
    auto state = _state;
    (voice ? state.voicePreviewPlaying : state.filePreviewPlaying) = false;
    replace(std::move(state));
}

// save calls this only after the form has passed validation, so the texts read here are known to
// be valid.
SetlistTransitionStep TransitionStepDialog::builtStep() const {
    const auto &fields = _state.fields;
    std::optional<std::int64_t> editedVolume;
    // The form does not set a volume, so an edited step's volume is passed on from its old cue. A
    // new step, or one that had no cue, passes nullopt.
    if (_editedStep && _editedStep->audioCue()) editedVolume = _editedStep->audioCue()->volumePercent();
    auto cue = transitionStepCue(fields, editedVolume);
    const auto value = transitionStepValue(fields);
    if (_editedStep) {
        // The id is kept because updateTransitionStep finds the stored step by it; with a new id
        // nothing would match and the edit would be lost.
        return SetlistTransitionStep(
            {.id = _editedStep->id(), .type = fields.type, .value = value, .audioCue = std::move(cue)});
    }
    return _services.controller.createTransitionStep(fields.type, value, std::move(cue));
}

// Returns false when a field fails validation, leaving the form open with its messages. True means
// the save was started, not that it is stored: a later failure goes to the log and not to the
// caller.
bool TransitionStepDialog::save() {
    const auto errors = validateTransitionStepForm(_state.fields);
    auto state = _state;
    // All messages are set here, including those of fields that showed none; from now on
    // changeFields keeps them current.
    state.countInBarsError = optionalMessage(errors.countInBars);
    state.minutesError = optionalMessage(errors.minutes);
    state.secondsError = optionalMessage(errors.seconds);
    state.voiceTextError = optionalMessage(errors.voiceText);
    replace(std::move(state));
    if (!errors.passed()) return false;

    auto step = builtStep();
    // The exchange leaves the member empty, so the same files are not handed over twice.
    auto replaced = std::exchange(_replacedFiles, {});
    _open = false;
    auto &controller = _services.controller;
    // Only the chosen branch is evaluated, so just one of the two tasks is created and started.
    controller.runForQml(
        _editedStep
            ? controller.updateTransitionStep(_setlistId, _itemId, std::move(step), std::move(replaced))
            : controller.addTransitionStep(_setlistId, _itemId, std::move(step), std::move(replaced)));
    return true;
}

void TransitionStepDialog::close() {
    // Cancels nothing: a voice load or preview still running finishes later, sees the cleared flag
    // and leaves the state alone.
    _open = false;
}

}  // namespace zentrik
