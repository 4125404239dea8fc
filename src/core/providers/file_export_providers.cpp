#include "core/providers/file_export_providers.h"

#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/export/repository_export_source_loader.h"
#include "core/export/waveform_outline_loader.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/app_linked_audio_path_repair_service.h"
#include "core/files/copying_linked_audio_import_service.h"
#include "core/files/desktop_export_file_service.h"
#include "core/files/dialog_linked_audio_picker.h"
#include "core/files/ios_export_file_service.h"
#include "core/files/system_linked_audio_picker_client.h"
#include "core/files/system_linked_audio_storage_path_provider.h"
#include "core/files/system_save_file_dialog.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "platform/desktop/process_ffmpeg_audio_export_client.h"
#include "platform/mobile/ffmpeg_linked_audio_clip_loader.h"
#include "platform/mobile/in_process_ffmpeg_audio_export_client.h"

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

const Provider<LinkedAudioImportService> linkedAudioImportServiceProvider(
    "linkedAudioImportServiceProvider", [](Ref &ref) {
        return std::make_shared<CopyingLinkedAudioImportService>(ref.read(linkedAudioFileStorageProvider));
    });

const Provider<LinkedAudioPickerClient> linkedAudioPickerClientProvider(
    "linkedAudioPickerClientProvider", [](Ref &ref) {
        QQuickView &view = ref.read(mainViewProvider);
        return std::make_shared<SystemLinkedAudioPickerClient>(*view.engine(), view);
    });

const Provider<LinkedAudioPicker> linkedAudioPickerProvider("linkedAudioPickerProvider", [](Ref &ref) {
    return std::make_shared<DialogLinkedAudioPicker>(ref.read(linkedAudioPickerClientProvider));
});

const Provider<LinkedAudioPathRepairService> linkedAudioPathRepairServiceProvider(
    "linkedAudioPathRepairServiceProvider", [](Ref &ref) {
        return std::make_shared<AppLinkedAudioPathRepairService>(ref.read(linkedAudioStoragePathProvider));
    });

const Provider<FfmpegAudioExportClient> ffmpegAudioExportClientProvider(
    "ffmpegAudioExportClientProvider", [](Ref &ref) -> std::shared_ptr<FfmpegAudioExportClient> {
        if (isDesktop(ref.read(appVariantProvider)))
            return std::make_shared<ProcessFfmpegAudioExportClient>();
        return std::make_shared<InProcessFfmpegAudioExportClient>();
    });

const Provider<LinkedAudioClipLoader> linkedAudioClipLoaderProvider(
    "linkedAudioClipLoaderProvider", [](Ref &ref) -> std::shared_ptr<LinkedAudioClipLoader> {
        if (isDesktop(ref.read(appVariantProvider))) {
            return std::make_shared<WaveformOutlineLoader>(ref.read(mixerClientProvider));
        }
        return std::make_shared<FfmpegLinkedAudioClipLoader>(ref.read(ffmpegAudioExportClientProvider));
    });

const Provider<LinkedAudioClipLoader> exportLinkedAudioClipLoaderProvider(
    "exportLinkedAudioClipLoaderProvider", [](Ref &ref) -> std::shared_ptr<LinkedAudioClipLoader> {
        if (isDesktop(ref.read(appVariantProvider))) return std::make_shared<DecodingLinkedAudioClipLoader>();
        return unowned(ref.read(linkedAudioClipLoaderProvider));
    });

const Provider<ClickSoundClipLoader> clickSoundClipLoaderProvider("clickSoundClipLoaderProvider", [](Ref &) {
    return std::make_shared<AssetClickSoundClipLoader>();
});

const Provider<RepositoryExportSourceLoader> repositoryExportSourceLoaderProvider(
    "repositoryExportSourceLoaderProvider", [](Ref &ref) {
        return std::make_shared<RepositoryExportSourceLoader>(ref.read(songRepositoryProvider),
                                                              ref.read(setlistRepositoryProvider));
    });

const Provider<SongExportSourceLoader> songExportSourceLoaderProvider(
    "songExportSourceLoaderProvider", [](Ref &ref) -> std::shared_ptr<SongExportSourceLoader> {
        return unowned(ref.read(repositoryExportSourceLoaderProvider));
    });

const Provider<SetlistExportSourceLoader> setlistExportSourceLoaderProvider(
    "setlistExportSourceLoaderProvider", [](Ref &ref) -> std::shared_ptr<SetlistExportSourceLoader> {
        return unowned(ref.read(repositoryExportSourceLoaderProvider));
    });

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
    QQuickView &view = ref.read(mainViewProvider);
    return std::make_shared<SystemSaveFileDialog>(*view.engine(), view);
});

const Provider<ExportFileService> exportFileServiceProvider(
    "exportFileServiceProvider", [](Ref &ref) -> std::shared_ptr<ExportFileService> {
        if (isDesktop(ref.read(appVariantProvider))) {
            return std::make_shared<DesktopExportFileService>(ref.read(saveFileDialogProvider));
        }
        return std::make_shared<IosExportFileService>();
    });

const Provider<JsonBackupExporter> backupExporterProvider("backupExporterProvider", [](Ref &ref) {
    return std::make_shared<JsonBackupExporter>(ref.read(songRepositoryProvider),
                                                ref.read(setlistRepositoryProvider),
                                                ref.read(presetRepositoryProvider));
});

const Provider<JsonBackupRestorer> backupRestorerProvider("backupRestorerProvider", [](Ref &ref) {
    return std::make_shared<JsonBackupRestorer>(ref.read(appDatabaseProvider));
});

}  // namespace zentrik
