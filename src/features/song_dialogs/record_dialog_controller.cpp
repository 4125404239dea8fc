/*
 * Runs Save and close for the record dialogs and keeps the messages the view shows; once closed, a
 * dialog refuses to save and ignores another close.
 */
#include "features/song_dialogs/record_dialog_controller.h"

namespace zentrik {

bool RecordDialogController::save() {
    if (_closed) return false;
    const bool saved = trySave();
    // Sent before accepted(), so the view has the new messages before the opener acts on the
    // record.
    emit changed();
    if (saved) emit accepted();
    return saved;
}

void RecordDialogController::close() {
    if (_closed) return;
    _closed = true;
    onClose();
    emit closed();
}

void RecordDialogController::showErrors(const FormValidation &validation,
                                        const std::vector<std::string> &fields) {
    _errors.clear();
    for (const std::string &field : fields) {
        const auto error = validation.errorOf(field);
        if (!error.empty()) _errors.insert(QString::fromStdString(field), QString::fromStdString(error));
    }
}

void RecordDialogController::edited() {
    if (!_errors.isEmpty()) {
        const FormValidation current = currentValidation();
        QVariantMap errors;
        // Only fields already showing a message are looked up, so typing never brings up a new one
        // before the next Save.
        for (auto shown = _errors.cbegin(); shown != _errors.cend(); ++shown) {
            const std::string error = current.errorOf(shown.key().toStdString());
            if (!error.empty()) errors.insert(shown.key(), QString::fromStdString(error));
        }
        _errors = std::move(errors);
    }
    emit changed();
}

}  // namespace zentrik
