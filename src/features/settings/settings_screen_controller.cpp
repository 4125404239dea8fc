/*
 * Exports the data to a backup file and restores it from one, reporting progress and outcome
 * through a single state object. The start methods refuse a second run of the same kind and launch
 * the coroutines, which pass through dialog, file and exporter or restorer in turn. An import also
 * waits for the user's confirmation, which travels as a signal from answerImportConfirmation to
 * the suspended coroutine. Each state change goes through _update, which notifies the view.
 */
#include "features/settings/settings_screen_controller.h"

#include "core/backup/backup_file.h"
#include "core/errors.h"

#include "async/run_in_background.h"
#include "async/unawaited.h"

#include <QCoro/QCoroSignal>

namespace zentrik {

namespace {

const std::vector<std::string> backupExtensions{"json"};

QString failureText(const char *prefix, const std::exception_ptr &error) {
    return QString::fromUtf8(prefix) + QString::fromStdString(errorText(error));
}

}  // namespace

SettingsScreenController::SettingsScreenController(JsonBackupExporter &exporter, JsonBackupRestorer &restorer,
                                                   const SaveFileDialog &saveDialog,
                                                   const OpenFileDialog &openDialog, QObject *parent)
    : QObject(parent),
      _exporter(exporter),
      _restorer(restorer),
      _saveDialog(saveDialog),
      _openDialog(openDialog) {}

QCoro::Task<void> SettingsScreenController::exportBackup() {
    // Messages of an earlier run are cleared so that an old outcome does not stand beside the
    // running export.
    _update({.isExporting = true, .clearErrorMessage = true, .clearSuccessMessage = true});
    std::exception_ptr failure;
    try {
        // The text is produced before the dialog opens, so a failing export does not ask for a
        // path first.
        std::string text = co_await _exporter.exportJson();
        const bool saved = co_await _saveBackupFile(std::move(text));
        // A dismissed dialog is no failure: the export ends with neither a success nor an error
        // message.
        _update(
            {.isExporting = false,
             .successMessage = saved ? std::optional<QString>(QStringLiteral("Backup exported successfully."))
                                     : std::nullopt});
        co_return;
    } catch (...) {
        // Exceptions of whatever type are caught, so isExporting returns to false; otherwise
        // startExport would refuse further exports.
        failure = std::current_exception();
    }
    _logger.warning("Failed to export backup.", errorText(failure));
    _update({.isExporting = false, .errorMessage = failureText("Export failed: ", failure)});
}

QCoro::Task<bool> SettingsScreenController::_saveBackupFile(std::string text) {
    // Named first: GCC 12 destroys a braced temporary inside co_await twice.
    SaveFileDialogOptions options{.kind = FileKind::backup,
                                  .title = "Save Backup",
                                  .suggestedFileName = backupFileSuggestedName,
                                  .fileTypeName = "Zentrik backup",
                                  .extensions = backupExtensions};
    const std::optional<std::string> path = co_await _saveDialog.chooseSavePath(std::move(options));
    // False means that the user chose no path. A failed write leaves by exception instead and ends
    // in exportBackup's error message.
    if (!path) co_return false;
    // Atomic in the chosen folder: a failed write leaves an earlier backup there whole.
    writeBackupFile(QString::fromStdString(*path), text);
    co_return true;
}

QCoro::Task<void> SettingsScreenController::importBackup(Confirm confirm) {
    _update({.isImporting = true, .clearErrorMessage = true, .clearSuccessMessage = true});
    std::exception_ptr failure;
    try {
        OpenFileDialogOptions options{.kind = FileKind::backup,
                                      .title = "Import Backup",
                                      .fileTypeName = "Zentrik backup",
                                      .extensions = backupExtensions};
        const std::optional<std::string> path = co_await _openDialog.chooseOpenPath(std::move(options));
        if (!path) {
            // Dismissing the dialog ends the import without a message.
            _update({.isImporting = false});
            co_return;
        }
        // Read off the UI thread, as the restore decodes and validates.
        auto reading = zt::async::runInBackground(
            [file = QString::fromStdString(*path)] { return readBackupFile(file); });
        std::string text = co_await std::move(reading);
        // Asked once the file has been read, so a file that cannot be read fails before the
        // question appears. The restore starts only after a yes; a no leaves the data as it was.
        const bool confirmed = co_await confirm();
        if (!confirmed) {
            _update({.isImporting = false});
            co_return;
        }
        co_await _restorer.restoreJson(std::move(text));
        _update({.isImporting = false, .successMessage = QStringLiteral("Backup restored successfully.")});
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    _logger.warning("Failed to import backup.", errorText(failure));
    _update({.isImporting = false, .errorMessage = failureText("Import failed: ", failure)});
}

void SettingsScreenController::startExport() {
    if (_state.isExporting()) return;
    zt::async::unawaited(exportBackup());
}

void SettingsScreenController::startImport() {
    if (_state.isImporting()) return;
    // The question is handed in as a function, so importBackup itself does not depend on how the
    // user is asked.
    zt::async::unawaited(importBackup([this] { return _askImportConfirmation(); }));
}

void SettingsScreenController::answerImportConfirmation(bool replaceAllData) {
    // An answer without an open question is dropped, so a second click on the confirmation emits
    // nothing.
    if (!_state.isConfirmingImport()) return;
    // Cleared before the signal, as emitting it may resume the waiting import at once, and that
    // import then makes state changes of its own.
    _update({.isConfirmingImport = false});
    emit importConfirmationAnswered(replaceAllData);
}

QCoro::Task<bool> SettingsScreenController::_askImportConfirmation() {
    _update({.isConfirmingImport = true});
    // Suspends the import until answerImportConfirmation emits; the signal's one argument becomes
    // the result of the wait.
    const bool replaceAllData = co_await qCoro(this, &SettingsScreenController::importConfirmationAnswered);
    co_return replaceAllData;
}

void SettingsScreenController::_update(const SettingsScreenState::Changes &changes) {
    // The state is replaced before the signal is emitted, so handlers that read it see the new
    // values.
    _state = _state.copyWith(changes);
    emit stateChanged();
}

}  // namespace zentrik
