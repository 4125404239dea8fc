/*
 * Builds the process's provider container by replacing the default of each platform-dependent
 * service with the implementation for one variant. A variant picks one of two lists of overrides,
 * and the variant value itself is added to the list. The factories in the lists fetch what they
 * need through the Ref they are given, so a service built here gets its dependencies from the same
 * container.
 */
#include "app/app_container.h"

#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/export/waveform_outline_loader.h"
#include "core/files/desktop_export_file_service.h"
#include "core/files/ios_export_file_service.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"
#include "platform/desktop/output_device_service.h"
#include "platform/desktop/process_ffmpeg_audio_export_client.h"
#include "platform/mobile/ffmpeg_linked_audio_clip_loader.h"
#include "platform/mobile/in_process_ffmpeg_audio_export_client.h"
#include "platform/mobile/stub_audio_device_service.h"

namespace zentrik {

using zt::providers::Override;
using zt::providers::Ref;
using zt::providers::unowned;

namespace {

// Both lists must override the same providers: one missing from either would keep its default on
// that platform.
std::vector<Override> desktopServices() {
    return {
        audioDeviceServiceProvider.overrideWith([](Ref &ref) -> std::shared_ptr<IAudioDeviceService> {
            // The mixer client belongs to its own provider, so the service gets a pointer that
            // must not delete it.
            return std::make_shared<OutputDeviceService>(unowned(ref.read(mixerClientProvider)),
                                                         ref.read(audioEngineProvider));
        }),
        ffmpegAudioExportClientProvider.overrideWith([](Ref &) -> std::shared_ptr<FfmpegAudioExportClient> {
            return std::make_shared<ProcessFfmpegAudioExportClient>();
        }),
        linkedAudioClipLoaderProvider.overrideWith([](Ref &ref) -> std::shared_ptr<LinkedAudioClipLoader> {
            return std::make_shared<WaveformOutlineLoader>(ref.read(mixerClientProvider));
        }),
        exportLinkedAudioClipLoaderProvider.overrideWith([](Ref &) -> std::shared_ptr<LinkedAudioClipLoader> {
            // On the desktop the export has a loader of its own, which takes nothing from the
            // mixer client, unlike the waveform's loader above.
            return std::make_shared<DecodingLinkedAudioClipLoader>();
        }),
        exportFileServiceProvider.overrideWith([](Ref &ref) -> std::shared_ptr<ExportFileService> {
            return std::make_shared<DesktopExportFileService>(ref.read(saveFileDialogProvider));
        }),
    };
}

std::vector<Override> mobileServices() {
    return {
        audioDeviceServiceProvider.overrideWith([](Ref &) -> std::shared_ptr<IAudioDeviceService> {
            return std::make_shared<StubAudioDeviceService>();
        }),
        ffmpegAudioExportClientProvider.overrideWith([](Ref &) -> std::shared_ptr<FfmpegAudioExportClient> {
            return std::make_shared<InProcessFfmpegAudioExportClient>();
        }),
        linkedAudioClipLoaderProvider.overrideWith([](Ref &ref) -> std::shared_ptr<LinkedAudioClipLoader> {
            // The client comes from the provider overridden just above, so clip loading and export
            // share the in-process one.
            return std::make_shared<FfmpegLinkedAudioClipLoader>(ref.read(ffmpegAudioExportClientProvider));
        }),
        // The waveform's loader already decodes the whole file.
        exportLinkedAudioClipLoaderProvider.overrideWith(
            [](Ref &ref) -> std::shared_ptr<LinkedAudioClipLoader> {
                // Passes on the object the other provider holds instead of making a second loader;
                // the pointer must not delete it, as that provider still owns it.
                return unowned(ref.read(linkedAudioClipLoaderProvider));
            }),
        exportFileServiceProvider.overrideWith([](Ref &) -> std::shared_ptr<ExportFileService> {
            return std::make_shared<IosExportFileService>();
        }),
    };
}

}  // namespace

std::vector<Override> variantServices(AppVariant variant) {
    std::vector<Override> overrides = isDesktop(variant) ? desktopServices() : mobileServices();
    // Code that asks for the variant, such as App::isDesktop, thereby always agrees with the
    // services chosen above.
    overrides.push_back(appVariantProvider.overrideWithValue(variant));
    return overrides;
}

zt::providers::Container &createAppContainer() {
    // Each call makes a further container with its own services, so call this once and pass the
    // reference on.
    return *new zt::providers::Container(variantServices(AppVariant::desktop));
}

}  // namespace zentrik
