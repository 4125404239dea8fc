#include "core/backup/json_backup_restorer.h"

#include "core/backup/backup_document_decoder.h"

#include "async/run_in_background.h"

#include <set>

namespace zentrik {
namespace {

using zt::sqlite::Connection;

// Runs on the database worker inside the restore's transaction; the cores'
// own transactions join it. Deletion goes by id without loading the records,
// so a stored record that no longer reads cannot block the restore.
void replaceAll(Connection &connection, const BackupDocument &document) {
    for (const std::string &id : SetlistDao::setlistIds(connection))
        SetlistDao::deleteSetlist(connection, id);
    for (const std::string &id : SongDao::songIds(connection)) SongDao::deleteSong(connection, id);
    for (const std::string &id : PresetDao::presetIds(connection)) PresetDao::deletePreset(connection, id);

    for (const Song &song : document.songs) SongDao::saveSong(connection, song);
    for (const Setlist &setlist : document.setlists) SetlistDao::saveSetlist(connection, setlist);
    for (const MetronomePreset &preset : document.presets) PresetDao::savePreset(connection, preset);

    // Live playback reads stored beat maps: without them the restored songs
    // would fail to play until the next start.
    std::set<std::string, std::less<>> rebuilt;
    for (const Song &song : document.songs) {
        if (rebuilt.insert(song.id()).second) SongDao::regenerateBeatmap(connection, song.id());
    }
}

}  // namespace

JsonBackupRestorer::JsonBackupRestorer(AppDatabase &database, SongWriteValidator songValidator,
                                       SetlistWriteValidator setlistValidator,
                                       PresetWriteValidator presetValidator)
    : _database(database),
      _songValidator(songValidator),
      _setlistValidator(setlistValidator),
      _presetValidator(presetValidator) {}

// Decoding and validating a large document takes seconds: they run on a
// worker, with copies of the (stateless) validators, and the restore goes on
// on the calling thread.
QCoro::Task<void> JsonBackupRestorer::restoreJson(std::string text) {
    auto checking = zt::async::runInBackground([text = std::move(text), songs = _songValidator,
                                                setlists = _setlistValidator, presets = _presetValidator] {
        BackupDocument document = decodeBackupDocument(text);
        _validateDecodedBackup(document, songs, setlists, presets);
        return document;
    });
    BackupDocument document = co_await std::move(checking);
    co_await _replaceAllData(std::move(document));
}

void JsonBackupRestorer::_validateDecodedBackup(const BackupDocument &document,
                                                const SongWriteValidator &songs,
                                                const SetlistWriteValidator &setlists,
                                                const PresetWriteValidator &presets) {
    for (const Song &song : document.songs) songs.validate(song);
    for (const Setlist &setlist : document.setlists) setlists.validate(setlist);
    for (const MetronomePreset &preset : document.presets) presets.validate(preset);
}

QCoro::Task<void> JsonBackupRestorer::_replaceAllData(BackupDocument document) {
    // A named task: GCC 12 destroys some temporaries of a co_await expression twice.
    QCoro::Task<void> replacing = _database.transaction(
        [document = std::move(document)](Connection &connection) { replaceAll(connection, document); });
    co_await std::move(replacing);
}

}  // namespace zentrik
