#pragma once

#include "features/settings/settings_screen_state.h"

#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/files/open_file_dialog.h"
#include "core/files/save_file_dialog.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace zentrik {

// Writes the whole library to one backup file and restores such a file,
// replacing all songs, setlists and presets. Every failure ends as the
// state's error message; a cancelled dialog ends with no message. Lives as
// long as the process, so the last outcome shows when the screen opens
// again. UI thread only.
class SettingsScreenController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the settings screen controller.")
    Q_PROPERTY(zentrik::SettingsScreenState state READ state NOTIFY stateChanged)

public:
    // Answers true when the user agrees to replace all data.
    using Confirm = std::function<QCoro::Task<bool>()>;

    SettingsScreenController(JsonBackupExporter &exporter, JsonBackupRestorer &restorer,
                             const SaveFileDialog &saveDialog, const OpenFileDialog &openDialog,
                             QObject *parent = nullptr);

    const SettingsScreenState &state() const { return _state; }

    // The save dialog, then the document written atomically to the chosen path.
    QCoro::Task<void> exportBackup();
    // The open dialog, then `confirm`, then the restore in one transaction;
    // the file is read, decoded and validated on worker threads, and the
    // state stays importing throughout.
    QCoro::Task<void> importBackup(Confirm confirm);

    // The flows as the screen starts them; the import asks through the
    // state's isConfirmingImport, answered by answerImportConfirmation.
    Q_INVOKABLE void startExport();
    Q_INVOKABLE void startImport();
    // The confirmation's answer; ignored when none is asked.
    Q_INVOKABLE void answerImportConfirmation(bool replaceAllData);

signals:
    void stateChanged();
    void importConfirmationAnswered(bool replaceAllData);

private:
    QCoro::Task<bool> _askImportConfirmation();
    QCoro::Task<bool> _saveBackupFile(std::string text);
    void _update(const SettingsScreenState::Changes &changes);

    JsonBackupExporter &_exporter;
    JsonBackupRestorer &_restorer;
    const SaveFileDialog &_saveDialog;
    const OpenFileDialog &_openDialog;
    SettingsScreenState _state;
    zt::log::Logger _logger{"SettingsScreenController"};
};

}  // namespace zentrik
