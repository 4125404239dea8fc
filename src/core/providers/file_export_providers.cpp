/*
 * Wires the linked-audio, export and backup objects, mostly as factories that read their
 * dependencies through ref and build one implementation. Reads chain: asking for the export engine
 * pulls in its loaders, the ffmpeg client and the path repair, and through the loaders the song
 * and setlist repositories. Four providers have no implementation here and throw until the
 * composition root overrides them. The dialogs and the picker client also need the main view, so
 * they can be read only once that provider can deliver it.
 */
#include "core/providers/file_export_providers.h"

#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine.h"
#include "core/export/repository_export_source_loader.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/app_linked_audio_path_repair_service.h"
#include "core/files/copying_linked_audio_import_service.h"
#include "core/files/dialog_linked_audio_picker.h"
#include "core/files/header_reading_audio_file_check.h"
#include "core/files/system_linked_audio_picker_client.h"
#include "core/files/system_linked_audio_storage_path_provider.h"
#include "core/files/system_open_file_dialog.h"
#include "core/files/system_save_file_dialog.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/chosen_at_root.h"

#include <QQuickView>

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;
using zt::providers::unowned;

const Provider<LinkedAudioStoragePathProvider> linkedAudioStoragePathProvider(
    "linkedAudioStoragePathProvider",
    [](Ref &) { return std::make_shared<SystemLinkedAudioStoragePathProvider>(); });

const Provider<LinkedAudioFileStorage> linkedAudioFileStorageProvider(
    "linkedAudioFileStorageProvider", [](Ref &ref) {
        return std::make_shared<AppLinkedAudioFileStorage>(ref.read(linkedAudioStoragePathProvider));
    });

// Takes both repositories because a file may be deleted only when no stored record names it; a
// song or a setlist can each keep one in use.
const Provider<AudioFileCleanup> audioFileCleanupProvider("audioFileCleanupProvider", [](Ref &ref) {
    return std::make_shared<AudioFileCleanup>(ref.read(songRepositoryProvider),
                                              ref.read(setlistRepositoryProvider),
                                              ref.read(linkedAudioFileStorageProvider));
});

const Provider<LinkedAudioImportService> linkedAudioImportServiceProvider(
    "linkedAudioImportServiceProvider", [](Ref &ref) {
        // Receives the same storage object as the cleanup, so files are brought in and removed
        // through one place.
        return std::make_shared<CopyingLinkedAudioImportService>(ref.read(linkedAudioFileStorageProvider));
    });

// The picker client and the save and open dialogs all receive this one object, so the remembered
// folders are common to them instead of being kept per dialog.
const Provider<FileDialogFolders> fileDialogFoldersProvider("fileDialogFoldersProvider", [](Ref &) {
    return std::make_shared<FileDialogFolders>();
});

const Provider<AudioFileCheck> audioFileCheckProvider("audioFileCheckProvider", [](Ref &) {
    return std::make_shared<HeaderReadingAudioFileCheck>();
});

const Provider<LinkedAudioPickerClient> linkedAudioPickerClientProvider(
    "linkedAudioPickerClientProvider", [](Ref &ref) {
        // A QQuickView has a QML engine from its construction, so engine() can be dereferenced as
        // soon as the view provider delivers the view.
        QQuickView &view = ref.read(mainViewProvider);
        return std::make_shared<SystemLinkedAudioPickerClient>(*view.engine(), view,
                                                               ref.read(fileDialogFoldersProvider));
    });

const Provider<LinkedAudioPicker> linkedAudioPickerProvider("linkedAudioPickerProvider", [](Ref &ref) {
    return std::make_shared<DialogLinkedAudioPicker>(ref.read(linkedAudioPickerClientProvider));
});

const Provider<LinkedAudioPathRepairService> linkedAudioPathRepairServiceProvider(
    "linkedAudioPathRepairServiceProvider", [](Ref &ref) {
        // Shares the path provider with the file storage, so repaired paths and stored files are
        // worked out from the same object.
        return std::make_shared<AppLinkedAudioPathRepairService>(ref.read(linkedAudioStoragePathProvider));
    });

// The name is given twice: once for the provider itself and once for the UnimplementedError that a
// read without an override throws. The same holds for the other providers chosen at the root.
const Provider<FfmpegAudioExportClient> ffmpegAudioExportClientProvider(
    "ffmpegAudioExportClientProvider",
    chosenAtRoot<FfmpegAudioExportClient>("ffmpegAudioExportClientProvider"));

const Provider<LinkedAudioClipLoader> linkedAudioClipLoaderProvider(
    "linkedAudioClipLoaderProvider", chosenAtRoot<LinkedAudioClipLoader>("linkedAudioClipLoaderProvider"));

// Separate from the waveform's loader because the root may give the two different implementations:
// an outline is enough to draw a track, but not to mix it.
const Provider<LinkedAudioClipLoader> exportLinkedAudioClipLoaderProvider(
    "exportLinkedAudioClipLoaderProvider",
    chosenAtRoot<LinkedAudioClipLoader>("exportLinkedAudioClipLoaderProvider"));

const Provider<ClickSoundClipLoader> clickSoundClipLoaderProvider("clickSoundClipLoaderProvider", [](Ref &) {
    return std::make_shared<AssetClickSoundClipLoader>();
});

// Typed by the concrete class, not by an interface, so that the two role providers below can each
// present the same object as the interface they need.
const Provider<RepositoryExportSourceLoader> repositoryExportSourceLoaderProvider(
    "repositoryExportSourceLoaderProvider", [](Ref &ref) {
        return std::make_shared<RepositoryExportSourceLoader>(ref.read(songRepositoryProvider),
                                                              ref.read(setlistRepositoryProvider));
    });

const Provider<SongExportSourceLoader> songExportSourceLoaderProvider(
    "songExportSourceLoaderProvider", [](Ref &ref) -> std::shared_ptr<SongExportSourceLoader> {
        // The pointer handed out does not own the loader. The container already owns it through
        // the provider above, and a second owner would destroy it twice.
        return unowned(ref.read(repositoryExportSourceLoaderProvider));
    });

const Provider<SetlistExportSourceLoader> setlistExportSourceLoaderProvider(
    "setlistExportSourceLoaderProvider", [](Ref &ref) -> std::shared_ptr<SetlistExportSourceLoader> {
        // The same object as in the song role, again without ownership, so an override of the
        // concrete provider reaches both roles.
        return unowned(ref.read(repositoryExportSourceLoaderProvider));
    });

// Uses the export's linked loader, not the waveform's. That loader and the ffmpeg client are
// chosen at the root, so the first read of the engine throws if either override is absent, before
// anything is exported.
const Provider<IExportEngine> exportEngineProvider("exportEngineProvider", [](Ref &ref) {
    return std::shared_ptr<IExportEngine>(CoreExportEngineFactory::create({
        .songLoader = ref.read(songExportSourceLoaderProvider),
        .setlistLoader = ref.read(setlistExportSourceLoaderProvider),
        .linkedLoader = ref.read(exportLinkedAudioClipLoaderProvider),
        .clickLoader = ref.read(clickSoundClipLoaderProvider),
        .ffmpegClient = ref.read(ffmpegAudioExportClientProvider),
        .pathRepair = ref.read(linkedAudioPathRepairServiceProvider),
    }));
});

const Provider<SaveFileDialog> saveFileDialogProvider("saveFileDialogProvider", [](Ref &ref) {
    // Needs the main view and its engine, like the picker client, and so has the same precondition
    // on the view provider.
    QQuickView &view = ref.read(mainViewProvider);
    return std::make_shared<SystemSaveFileDialog>(*view.engine(), view, ref.read(fileDialogFoldersProvider));
});

const Provider<OpenFileDialog> openFileDialogProvider("openFileDialogProvider", [](Ref &ref) {
    QQuickView &view = ref.read(mainViewProvider);
    return std::make_shared<SystemOpenFileDialog>(*view.engine(), view, ref.read(fileDialogFoldersProvider));
});

const Provider<ExportFileService> exportFileServiceProvider(
    "exportFileServiceProvider", chosenAtRoot<ExportFileService>("exportFileServiceProvider"));

const Provider<JsonBackupExporter> backupExporterProvider("backupExporterProvider", [](Ref &ref) {
    // A backup is gathered through the three repositories, so it covers songs, setlists and
    // presets.
    return std::make_shared<JsonBackupExporter>(ref.read(songRepositoryProvider),
                                                ref.read(setlistRepositoryProvider),
                                                ref.read(presetRepositoryProvider));
});

const Provider<JsonBackupRestorer> backupRestorerProvider("backupRestorerProvider", [](Ref &ref) {
    // Works on the database itself and is not handed the repositories the exporter reads. A rule
    // added to a repository's save therefore does not reach restored records by this wiring.
    return std::make_shared<JsonBackupRestorer>(ref.read(appDatabaseProvider));
});

}  // namespace zentrik
