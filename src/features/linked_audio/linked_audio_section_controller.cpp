/*
 * Connects the form's working record with the inline editor and runs the picking, checking and
 * importing of a new file. A change travels in two directions: formChanged compares the form's
 * record with _shown and updates the editor when they differ, while editorReported takes the
 * editor's record into _shown and passes it to the form. Comparing with _shown is what keeps an
 * edit from coming back to the editor as a new record. The editor exists only while a record is
 * shown, and its field text and waveform duration are published to the form for validation.
 */
#include "features/linked_audio/linked_audio_section_controller.h"

#include "async/unawaited.h"
#include "core/errors.h"
#include "log/logger.h"

#include <QPointer>

namespace zentrik {
namespace {

constexpr std::int64_t attachedVolumePercent = 100;

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("LinkedAudioSectionController");
    return instance;
}

}  // namespace

LinkedAudioSectionController::LinkedAudioSectionController(LinkedAudioSectionServices services,
                                                           LinkedAudioSectionForm &form, QObject *parent)
    : QObject(parent), _services(std::move(services)), _form(form) {
    // The form is read during construction, so it must already be able to return its record and
    // accept the offset field.
    showFormRecord();
}

// The form may be halfway destroyed when its section goes: nothing here
// touches it.
LinkedAudioSectionController::~LinkedAudioSectionController() {
    // The editor is a member and is destroyed after this body. Disconnecting first keeps a late
    // signal from it from reaching publishOffsetField or editorReported, which both use the form.
    if (_editor) _editor->disconnect(this);
}

QString LinkedAudioSectionController::displayName() const {
    return _shown ? QString::fromStdString(_shown->displayName()) : QString();
}

QCoro::Task<std::optional<PickedLinkedAudioFile>> LinkedAudioSectionController::pickAndImport() {
    // The controller can be destroyed while the coroutine is suspended. The guarded pointer is
    // tested after a wait before any member is used, and the services needed later are bound to
    // local references now, because they outlive the controller.
    QPointer<LinkedAudioSectionController> self(this);
    const AudioFileCheck &check = _services.fileCheck;
    LinkedAudioImportService &importer = _services.importer;
    auto picking = _services.picker.pickAudioFile();
    const std::optional<PickedLinkedAudioFile> picked = co_await std::move(picking);
    // A cancelled pick leaves an earlier pickError standing, since setPickError is not reached.
    if (!picked || !self) co_return std::nullopt;
    QString failure;
    try {
        // Nothing is stored of a file that cannot be played.
        auto checking = check.requirePlayable(picked->path(), picked->name());
        co_await std::move(checking);
        auto importing = importer.importPickedAudioFile(*picked);
        PickedLinkedAudioFile stored = co_await std::move(importing);
        if (!self) co_return std::nullopt;
        setPickError({});
        co_return stored;
    } catch (const std::exception &error) {
        logger().warning("Could not attach linked audio.", errorText(error));
        failure = QString::fromStdString(errorText(error));
    }
    // The failure text is shown only if the controller still exists; the log entry above is
    // written either way.
    if (self) setPickError(failure);
    co_return std::nullopt;
}

void LinkedAudioSectionController::setPickError(QString error) {
    if (error == _pickError) return;
    _pickError = std::move(error);
    emit changed();
}

QCoro::Task<void> LinkedAudioSectionController::attach() {
    auto picking = pickAndImport();
    const std::optional<PickedLinkedAudioFile> stored = co_await std::move(picking);
    // An empty result covers a cancelled pick, a failure and a controller destroyed meanwhile, so
    // _form is touched only after a completed import.
    if (!stored) co_return;
    _form.setLinkedAudio(LinkedAudioFile({.filePath = stored->path(),
                                          .displayName = stored->name(),
                                          .offsetMillis = 0,
                                          .volumePercent = attachedVolumePercent,
                                          .playInLiveMode = true}));
}

QCoro::Task<void> LinkedAudioSectionController::replace() {
    // Taken before the picker opens, so the settings carried over and the path queued for deletion
    // are those of the file attached when the replacement began.
    const std::optional<LinkedAudioFile> previous = _form.linkedAudio();
    auto picking = pickAndImport();
    const std::optional<PickedLinkedAudioFile> stored = co_await std::move(picking);
    if (!stored) co_return;
    // Queued only once the new file is imported, so a cancelled or failed replacement leaves the
    // current file alone. It comes before setLinkedAudio, which schedules the save that the
    // deletion waits for.
    if (previous) _form.queueFileDeletion(previous->filePath());
    _form.setLinkedAudio(LinkedAudioFile({
        .filePath = stored->path(),
        .displayName = stored->name(),
        .offsetMillis = previous ? previous->offsetMillis() : 0,
        .volumePercent = previous ? previous->volumePercent() : attachedVolumePercent,
        .playInLiveMode = previous ? previous->playInLiveMode() : true,
    }));
}

void LinkedAudioSectionController::remove() {
    // The path has to be read before the record is cleared below.
    if (const auto current = _form.linkedAudio()) _form.queueFileDeletion(current->filePath());
    setPickError({});
    _form.setLinkedAudio(std::nullopt);
}

void LinkedAudioSectionController::attachFromQml() {
    zt::async::unawaited(attach());
}

void LinkedAudioSectionController::replaceFromQml() {
    zt::async::unawaited(replace());
}

void LinkedAudioSectionController::formChanged() {
    // The signal below is sent even when the record is the same, because offsetError is read from
    // the form and may have changed by itself.
    if (_form.linkedAudio() != _shown) showFormRecord();
    emit changed();
}

// A record from the form that the section does not show yet: the loading of
// a song, an attach, a replace or a remove. Records the editor reported come
// back unchanged and are skipped, so the field keeps text being typed.
void LinkedAudioSectionController::showFormRecord() {
    _shown = _form.linkedAudio();
    if (!_shown) {
        // With the editor gone, publishOffsetField clears the form's field text and maximum, so no
        // offset of a detached file is validated.
        _editor.reset();
        publishOffsetField();
        return;
    }
    // An existing editor is reused for a replaced file, so its signals are connected once.
    if (!_editor) {
        _editor = std::make_unique<LinkedAudioEditor>(_services.pathRepair, _services.clipLoader,
                                                      _services.engine, _services.songVolumePercent);
        connect(_editor.get(), &LinkedAudioEditor::recordChanged, this,
                &LinkedAudioSectionController::editorReported);
        connect(_editor.get(), &LinkedAudioEditor::stateChanged, this,
                &LinkedAudioSectionController::publishOffsetField);
    }
    _editor->showRecord(*_shown);
    // Published directly as well, so the form gets the field even if showRecord emits no
    // stateChanged.
    publishOffsetField();
}

void LinkedAudioSectionController::editorReported(const LinkedAudioFile &record) {
    // Must be set before the form is told: if the form calls formChanged from setLinkedAudio, the
    // records already match and the editor is not handed its own change.
    _shown = record;
    _form.setLinkedAudio(record);
    emit changed();
}

void LinkedAudioSectionController::publishOffsetField() {
    if (!_editor) {
        _form.setOffsetField(std::nullopt, std::nullopt);
        return;
    }
    const auto &state = _editor->state();
    // Without a waveform the maximum is passed as none, not as the 999999 used for clamping.
    _form.setOffsetField(state.offsetText.toStdString(),
                         state.waveform ? std::optional(state.waveform->durationMillis()) : std::nullopt);
}

}  // namespace zentrik
