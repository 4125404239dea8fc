#pragma once

// The providers of linked audio files, the export and the backup.

#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/export/click_sound_clip_loader.h"
#include "core/export/export_engine.h"
#include "core/export/ffmpeg_audio_export_client.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/export/repository_export_source_loader.h"
#include "core/files/audio_file_check.h"
#include "core/files/audio_file_cleanup.h"
#include "core/files/export_file_service.h"
#include "core/files/file_dialog_folders.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/files/linked_audio_picker.h"
#include "core/files/linked_audio_picker_client.h"
#include "core/files/linked_audio_storage_path_provider.h"
#include "core/files/open_file_dialog.h"
#include "core/files/save_file_dialog.h"

#include "providers/container.h"

namespace zentrik {

extern const zt::providers::Provider<LinkedAudioStoragePathProvider> linkedAudioStoragePathProvider;
extern const zt::providers::Provider<LinkedAudioFileStorage> linkedAudioFileStorageProvider;
extern const zt::providers::Provider<LinkedAudioImportService> linkedAudioImportServiceProvider;
// Where each kind of file's dialogs start; remembers the last folder chosen in the session.
extern const zt::providers::Provider<FileDialogFolders> fileDialogFoldersProvider;
// Whether a picked file can be played, before it is attached.
extern const zt::providers::Provider<AudioFileCheck> audioFileCheckProvider;
extern const zt::providers::Provider<LinkedAudioPickerClient> linkedAudioPickerClientProvider;
extern const zt::providers::Provider<LinkedAudioPicker> linkedAudioPickerProvider;
extern const zt::providers::Provider<LinkedAudioPathRepairService> linkedAudioPathRepairServiceProvider;
// Deletes the files that no stored record names any more.
extern const zt::providers::Provider<AudioFileCleanup> audioFileCleanupProvider;

// Chosen at the root. Desktop: the ffmpeg program; mobile: the in-process
// library.
extern const zt::providers::Provider<FfmpegAudioExportClient> ffmpegAudioExportClientProvider;
// What the waveform view shows of a backing track, chosen at the root.
// Desktop: an outline read
// through the mixer; mobile: the file decoded by ffmpeg.
extern const zt::providers::Provider<LinkedAudioClipLoader> linkedAudioClipLoaderProvider;
// What the export mixes of a backing track: the whole file as audio, chosen
// at the root. Desktop:
// decoded by libs/mixer; mobile: the same loader as the waveform's.
extern const zt::providers::Provider<LinkedAudioClipLoader> exportLinkedAudioClipLoaderProvider;
extern const zt::providers::Provider<ClickSoundClipLoader> clickSoundClipLoaderProvider;
// The export's reads of songs and setlists, through the repositories: one
// object in both roles.
extern const zt::providers::Provider<RepositoryExportSourceLoader> repositoryExportSourceLoaderProvider;
extern const zt::providers::Provider<SongExportSourceLoader> songExportSourceLoaderProvider;
extern const zt::providers::Provider<SetlistExportSourceLoader> setlistExportSourceLoaderProvider;
extern const zt::providers::Provider<IExportEngine> exportEngineProvider;
extern const zt::providers::Provider<SaveFileDialog> saveFileDialogProvider;
extern const zt::providers::Provider<OpenFileDialog> openFileDialogProvider;
// Chosen at the root. Desktop: a save dialog and a copy; mobile: the share
// sheet.
extern const zt::providers::Provider<ExportFileService> exportFileServiceProvider;

extern const zt::providers::Provider<JsonBackupExporter> backupExporterProvider;
extern const zt::providers::Provider<JsonBackupRestorer> backupRestorerProvider;

}  // namespace zentrik
