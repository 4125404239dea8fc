/*
 * Gathers the library from the three repositories and passes it to the encoder, stamped with the
 * injected clock's time.
 */
#include "core/backup/json_backup_exporter.h"

#include "core/backup/backup_document_encoder.h"

namespace zentrik {

JsonBackupExporter::JsonBackupExporter(SongRepository &songs, SetlistRepository &setlists,
                                       PresetRepository &presets, Clock clock)
    : _songs(songs), _setlists(setlists), _presets(presets), _clock(std::move(clock)) {}

QCoro::Task<std::string> JsonBackupExporter::exportJson() {
    BackupDocument document;
    document.songs = co_await _songs.getAllSongs();
    document.setlists = co_await _setlists.getAllSetlists();
    document.presets = co_await _presets.getAllPresets();
    // The clock is asked only after the last read, so "exportedAt" is not earlier than the data.
    co_return encodeBackupDocument(document, _clock());
}

DateTime JsonBackupExporter::systemClock() {
    // Rounds down to whole microseconds, since the system clock may tick finer.
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

}  // namespace zentrik
