/*
 * Carries edits from the open song event dialog into its model and runs the work that takes time:
 * loading voices, previewing cues and importing a picked file. Setters change the model first and
 * then report the edit. Coroutines hold a QPointer to the controller, since it can be closed or
 * destroyed while they are suspended; once resumed, they touch its state only through that
 * pointer, after isGone() has answered no. The two preview flags link the previews with closing,
 * which stops the engine if either is set.
 */
#include "features/song_dialogs/song_event_dialog_controller.h"

#include "async/unawaited.h"
#include "async/zone.h"
#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"
#include "core/playback/audio_engine.h"
#include "features/songs/song_editor_texts.h"
#include "log/logger.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace zentrik {

namespace {

const zt::log::Logger &logger() {
    // Built at the first call and then kept, so it does not depend on the order in which static
    // objects are initialised.
    static const zt::log::Logger instance("SongEventDialogController");
    return instance;
}

// The dialog is gone or closed: a late result changes nothing.
bool isGone(const QPointer<SongEventDialogController> &self) {
    // The null check has to come first: QPointer turns null when the controller is destroyed, and
    // isClosed() needs a live object.
    return !self || self->isClosed();
}

}  // namespace

SongEventDialogController::SongEventDialogController(SongEventDialogModel model, Services services,
                                                     RecordIdGenerator newId, QObject *parent)
    : RecordDialogController(parent),
      _model(std::move(model)),
      _services(services),
      _newId(std::move(newId)) {}

SongEventDialogController::~SongEventDialogController() {
    // Closing has to happen in this destructor: once it has finished, a virtual call from the base
    // class no longer reaches this class's onClose().
    close();
}

int SongEventDialogController::cueType() const {
    // Shifted by one to leave 0 for "None": the enumerator with value 0 gives 1. setCueType()
    // undoes the shift.
    return _model.cueType() ? static_cast<int>(*_model.cueType()) + 1 : 0;
}

QStringList SongEventDialogController::cueTypeLabels() const {
    QStringList labels{QStringLiteral("None")};
    for (std::size_t index = 0; index < EnumNames<AudioCueType>::names.size(); ++index) {
        // The index is cast straight to the enum, so enumerator values must run from 0 in step
        // with the names. fromUtf8() gets a bare pointer and reads up to a terminating zero, so
        // each label must be zero-terminated, as a string literal is.
        labels.append(QString::fromUtf8(audioCueTypeLabel(static_cast<AudioCueType>(index)).data()));
    }
    return labels;
}

// The third voice in the list gives 3. A chosen voice that is not in the list, for example while
// the voices are still loading, shows as 0, "Default", although the model still holds its
// identifier.
int SongEventDialogController::voice() const {
    const auto &voices = _model.voices();
    const auto found = std::find_if(voices.begin(), voices.end(), [this](const TextToSpeechVoice &candidate) {
        return _model.voice() && candidate.identifier() == _model.voice();
    });
    return found == voices.end() ? 0 : static_cast<int>(found - voices.begin()) + 1;
}

QStringList SongEventDialogController::voiceLabels() const {
    QStringList labels{QStringLiteral("Default")};
    for (const auto &voice : _model.voices()) labels.append(QString::fromStdString(voice.displayLabel()));
    return labels;
}

// The change comes before edited(), so whatever reads the model in response finds the new value.
// The template body stands in this source file, so only code here can use it.
void SongEventDialogController::edit(auto change) {
    change(_model);
    edited();
}

void SongEventDialogController::setBarIndexText(const QString &text) {
    edit([&](SongEventDialogModel &model) { model.setBarIndexText(text.toStdString()); });
}

void SongEventDialogController::setLabelText(const QString &text) {
    edit([&](SongEventDialogModel &model) { model.setLabelText(text.toStdString()); });
}

void SongEventDialogController::setBarsBeforeText(const QString &text) {
    edit([&](SongEventDialogModel &model) { model.setBarsBeforeText(text.toStdString()); });
}

void SongEventDialogController::setCueType(int index) {
    // The upper bound is inclusive because "None" takes index 0: with n cue types the valid
    // indexes are 0 to n, and n means the enumerator with value n - 1. Other indexes leave the
    // model as it is and report no edit.
    if (index < 0 || index > static_cast<int>(EnumNames<AudioCueType>::names.size())) return;
    edit([&](SongEventDialogModel &model) {
        model.setCueType(index == 0 ? std::nullopt : std::optional(static_cast<AudioCueType>(index - 1)));
    });
}

void SongEventDialogController::setVoiceText(const QString &text) {
    edit([&](SongEventDialogModel &model) { model.setVoiceText(text.toStdString()); });
}

void SongEventDialogController::setVoice(int index) {
    const auto &voices = _model.voices();
    if (index < 0 || index > static_cast<int>(voices.size())) return;
    edit([&](SongEventDialogModel &model) {
        // Index 1 means voices[0]. The reference to the list stays valid here, as choosing a voice
        // does not alter the list.
        model.setVoice(index == 0 ? std::nullopt : voices[static_cast<std::size_t>(index - 1)].identifier());
    });
}

bool SongEventDialogController::trySave() {
    // save() refreshes the model's errors, so it must run before they are shown. A failed attempt
    // also clears the result of an earlier one. A missing custom file fails the save without a
    // field message; isCustomFileMissing tells the dialog about it.
    _result = _model.save(_newId);
    showErrors(_model.errors(),
               {SongEventDialogModel::barIndexField, SongEventDialogModel::labelField,
                SongEventDialogModel::barsBeforeField, SongEventDialogModel::voiceTextField});
    return _result.has_value();
}

void SongEventDialogController::startLoadingVoices() {
    zt::async::unawaited(loadAvailableVoices());
}
void SongEventDialogController::previewVoice() {
    zt::async::unawaited(runVoicePreview());
}
void SongEventDialogController::previewCustomFile() {
    zt::async::unawaited(runCustomFilePreview());
}
void SongEventDialogController::stopVoicePreview() {
    zt::async::unawaited(stopPreview(true));
}
void SongEventDialogController::stopCustomFilePreview() {
    zt::async::unawaited(stopPreview(false));
}
void SongEventDialogController::pickCustomFile() {
    zt::async::unawaited(runCustomFilePick());
}

void SongEventDialogController::onClose() {
    // The flags are left set: a preview that finishes after closing returns at isGone() before it
    // would clear its flag.
    if (_previewingVoice || _previewingFile) zt::async::unawaited(_services.engine.stop());
}

QCoro::Task<void> SongEventDialogController::loadAvailableVoices() {
    const QPointer<SongEventDialogController> self(this);
    std::vector<TextToSpeechVoice> voices;
    try {
        auto task = _services.engine.getAvailableVoices();
        voices = co_await std::move(task);
    } catch (...) {
        logger().warning("Failed to load available voices.", errorText(std::current_exception()));
        if (isGone(self)) co_return;
        // A failure still ends in changed(), because the error text and the visibility of the
        // voice choice both depend on it.
        self->_model.failVoices();
        emit self->changed();
        co_return;
    }
    if (isGone(self)) co_return;
    self->_model.applyVoices(std::move(voices));
    emit self->changed();
}

QCoro::Task<void> SongEventDialogController::runVoicePreview() {
    if (!_model.canPreviewVoice()) co_return;
    const QPointer<SongEventDialogController> self(this);
    // Set before the engine is called, so that closing during the wait finds the flag and stops
    // the sound.
    _previewingVoice = true;
    edited();
    bool failed = false;
    try {
        auto task =
            _services.engine.speakCue(std::string(trimWhitespace(_model.voiceText())), _model.voice());
        co_await std::move(task);
    } catch (...) {
        logger().warning("Failed to preview voice cue.", errorText(std::current_exception()));
        failed = true;
    }
    if (isGone(self)) co_return;
    // Held back until after the isGone() check, since the catch block cannot know whether the
    // controller still exists.
    if (failed) emit self->message(QStringLiteral("Voice preview failed. TTS is not available."));
    self->_previewingVoice = false;
    emit self->changed();
}

QCoro::Task<void> SongEventDialogController::runCustomFilePreview() {
    if (isBlank(_model.customFilePathText())) co_return;
    const QPointer<SongEventDialogController> self(this);
    _previewingFile = true;
    edited();
    try {
        // The percentage becomes a factor and is scaled by the mixer's: a volume of 80 with a
        // cueFactor of 0.5 plays at 0.4.
        const double volume = static_cast<double>(_model.volumePercent()) / 100.0 * _services.cueFactor;
        auto task = _services.engine.playLinkedAudio(std::string(trimWhitespace(_model.customFilePathText())),
                                                     std::chrono::microseconds(0), volume);
        co_await std::move(task);
    } catch (...) {
        logger().warning("Failed to preview custom file cue.", errorText(std::current_exception()));
    }
    if (isGone(self)) co_return;
    self->_previewingFile = false;
    emit self->changed();
}

// Clears only the flag named by the argument, and only after the engine's stop has completed, so
// the dialog shows the preview as running until then.
QCoro::Task<void> SongEventDialogController::stopPreview(bool voice) {
    const QPointer<SongEventDialogController> self(this);
    auto task = _services.engine.stop();
    co_await std::move(task);
    if (isGone(self)) co_return;
    (voice ? self->_previewingVoice : self->_previewingFile) = false;
    emit self->changed();
}

QCoro::Task<void> SongEventDialogController::runCustomFilePick() {
    const QPointer<SongEventDialogController> self(this);
    // Taken before the first suspension, because the controller, and _services with it, may be
    // gone by the time the user has picked a file.
    LinkedAudioImportService &importer = _services.importer;
    try {
        auto pickTask = _services.picker.pickAudioFile();
        const auto picked = co_await std::move(pickTask);
        // Nothing was picked: the current file stays and no message appears.
        if (!picked) co_return;
        auto importTask = importer.importPickedAudioFile(*picked);
        const auto imported = co_await std::move(importTask);
        if (isGone(self)) co_return;
        self->_model.applyImportedFile(imported);
        emit self->changed();
    } catch (...) {
        // The user learns of it; the log keeps it with the other unexpected failures.
        const auto error = std::current_exception();
        zt::async::reportUnhandledError(error);
        if (!isGone(self))
            emit self->message(QString::fromStdString("Could not add the audio file: " + errorText(error)));
    }
}

}  // namespace zentrik
