// Restoring a large backup through the settings screen's controller, over a
// real database file, with the songs list following the library: how long
// the whole import takes and how long the UI thread is held at most while the
// file is read, decoded and validated, the library is replaced and the list
// shows the restored songs.
// Argument: the backup's size in MB (48).

#include "core/backup/backup_document_encoder.h"
#include "core/backup/backup_file.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/db/app_database.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/audio_file_cleanup.h"
#include "core/repositories/database_preset_repository.h"
#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"
#include "features/live/live_view_context.h"
#include "features/settings/settings_screen_controller.h"
#include "features/songs/songs_screen_controller.h"
#include "folder_storage_paths.h"
#include "sample_songs.h"
#include "stall_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace zentrik {
namespace {

using bench::Clock;
using bench::ms;
using bench::StallProbe;

class AnsweringOpenDialog final : public OpenFileDialog {
public:
    explicit AnsweringOpenDialog(std::string path) : _path(std::move(path)) {}
    QCoro::Task<std::optional<std::string>> chooseOpenPath(OpenFileDialogOptions) const override {
        co_return _path;
    }

private:
    std::string _path;
};

class NoSaveDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions) const override {
        co_return std::nullopt;
    }
};

void waitUntil(const std::function<bool()> &done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// A realistic song that the write validator passes: its patterns have three
// accents, which every bar of it holds (one part is in 3/4).
Song restorableSong(int n) {
    const Song song = bench::realisticSong(n);
    std::vector<SongBarBeatPattern> patterns;
    for (const SongBarBeatPattern &pattern : song.beatPatterns()) {
        auto fields = pattern.fields();
        fields.accents.resize(3);
        patterns.emplace_back(std::move(fields));
    }
    return song.copyWith({.beatPatterns = std::move(patterns)});
}

// A backup of realistic songs of about `megabytes` MB; the number of songs.
int writeBackup(const QString &path, int megabytes) {
    const std::size_t perSong =
        encodeBackupDocument({.songs = {restorableSong(0)}, .setlists = {}, .presets = {}}, {}).size();
    const int songs = std::max(1, static_cast<int>(std::size_t(megabytes) * 1024 * 1024 / perSong));
    BackupDocument document;
    for (int n = 0; n < songs; ++n) document.songs.push_back(restorableSong(n));
    writeBackupFile(path, encodeBackupDocument(document, {}));
    return songs;
}

void measureImport(const QTemporaryDir &folder, int megabytes) {
    const QString backup = folder.filePath("backup.json");
    const int songs = writeBackup(backup, megabytes);
    const double fileMb = static_cast<double>(QFileInfo(backup).size()) / (1024 * 1024);

    AppDatabase database(folder.filePath("library.sqlite").toStdString());
    DatabaseSongRepository songRepository(database.songDao());
    DatabaseSetlistRepository setlistRepository(database.setlistDao());
    DatabasePresetRepository presetRepository(database.presetDao());
    QCoro::waitFor(songRepository.saveSong(restorableSong(999999)));  // replaced by the backup
    JsonBackupExporter exporter(songRepository, setlistRepository, presetRepository);
    JsonBackupRestorer restorer(database);
    NoSaveDialog saveDialog;
    AnsweringOpenDialog openDialog(backup.toStdString());
    SettingsScreenController settings(exporter, restorer, saveDialog, openDialog);
    bench::FolderStoragePaths paths(folder.path().toStdString());
    AppLinkedAudioFileStorage storage(paths);
    AudioFileCleanup cleanup(songRepository, setlistRepository, storage);
    ActiveEditorSongHolder active;
    SongsScreenController list({.songs = songRepository, .cleanup = cleanup, .activeEditorSong = active});
    waitUntil([&] { return !list.state().isLoading; });

    StallProbe probe;
    const auto start = Clock::now();
    settings.startImport();
    waitUntil([&] { return settings.state().isConfirmingImport(); });
    settings.answerImportConfirmation(true);
    waitUntil([&] { return !settings.state().isImporting(); });
    waitUntil([&] { return list.state().rows.size() == songs; });
    const auto took = Clock::now() - start;
    if (!settings.state().successMessage()) {
        std::fprintf(stderr, "%s\n", qPrintable(settings.state().errorText()));
        std::exit(1);
    }
    std::printf(
        "backup_import %.0f MB (%d songs): import %.1f s, longest UI-thread hold %.1f ms (target 50)\n",
        fileMb, songs, ms(took) / 1000, probe.longestMs());
}

}  // namespace
}  // namespace zentrik

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 48;
    QTemporaryDir folder;
    zentrik::measureImport(folder, megabytes);
    return 0;
}
