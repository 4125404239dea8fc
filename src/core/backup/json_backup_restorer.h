#pragma once

#include "core/backup/backup_document.h"
#include "core/db/app_database.h"
#include "core/validation/preset_write_validator.h"
#include "core/validation/setlist_write_validator.h"
#include "core/validation/song_write_validator.h"

#include <QCoro/QCoroTask>

#include <string>

namespace zentrik {

// Replaces the whole library (songs, setlists, presets) with a backup
// document's, all or nothing: the document is decoded and every record
// validated (on a worker thread, so that a large document does not hold the
// UI thread) before the database is touched, then everything is deleted and
// saved again in one transaction, which also rebuilds every restored song's
// beat map, so that the restored songs play at once. Settings are not
// touched. Owns nothing.
class JsonBackupRestorer {
public:
    explicit JsonBackupRestorer(AppDatabase &database, SongWriteValidator songValidator = {},
                                SetlistWriteValidator setlistValidator = {},
                                PresetWriteValidator presetValidator = {});

    // Fails with the first error met: the document's NotABackupError,
    // FormatError or InvalidArgumentError (decodeBackupDocument), the first failing write
    // rule over the songs, then the setlists, then the presets, or the
    // database's error (the transaction is rolled back). Records with the
    // same id: the later one in the document wins.
    QCoro::Task<void> restoreJson(std::string text);

private:
    static void _validateDecodedBackup(const BackupDocument &document, const SongWriteValidator &songs,
                                       const SetlistWriteValidator &setlists,
                                       const PresetWriteValidator &presets);
    QCoro::Task<void> _replaceAllData(BackupDocument document);

    AppDatabase &_database;
    SongWriteValidator _songValidator;
    SetlistWriteValidator _setlistValidator;
    PresetWriteValidator _presetValidator;
};

}  // namespace zentrik
