// The application's wiring: each variant gets its own implementations, shared
// objects are shared and nothing is built before it is read.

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

#include <QQuickView>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <typeinfo>

namespace zentrik {
namespace {

using zt::providers::Container;

class AppContainerTest : public ::testing::Test {
protected:
    // Test mode moves the writable QStandardPaths locations to separate test folders. It is set
    // before the first test, so that paths taken from there do not lead to the user's real data.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    QQuickView view;  // where the desktop's dialogs open
};

// typeid on a reference to a polymorphic object gives its dynamic type, so this is an exact match:
// a class derived from Expected would not pass, as it would with dynamic_cast.
template <typename Expected, typename Interface>
bool is(Interface &object) {
    return typeid(object) == typeid(Expected);
}

TEST_F(AppContainerTest, EachVariantGetsItsOwnImplementations) {
    Container desktop(variantServices(AppVariant::desktop));
    EXPECT_TRUE(is<OutputDeviceService>(desktop.read(audioDeviceServiceProvider)));
    EXPECT_TRUE(is<ProcessFfmpegAudioExportClient>(desktop.read(ffmpegAudioExportClientProvider)));
    EXPECT_TRUE(is<WaveformOutlineLoader>(desktop.read(linkedAudioClipLoaderProvider)));
    EXPECT_TRUE(is<DecodingLinkedAudioClipLoader>(desktop.read(exportLinkedAudioClipLoaderProvider)));
    EXPECT_TRUE(is<DesktopExportFileService>(desktop.read(exportFileServiceProvider)));

    Container mobile(variantServices(AppVariant::mobile));
    EXPECT_TRUE(is<StubAudioDeviceService>(mobile.read(audioDeviceServiceProvider)));
    EXPECT_TRUE(is<InProcessFfmpegAudioExportClient>(mobile.read(ffmpegAudioExportClientProvider)));
    EXPECT_TRUE(is<FfmpegLinkedAudioClipLoader>(mobile.read(linkedAudioClipLoaderProvider)));
    // Comparing addresses shows that mobile uses one loader object for both purposes, where
    // desktop has two different classes.
    EXPECT_EQ(&mobile.read(exportLinkedAudioClipLoaderProvider), &mobile.read(linkedAudioClipLoaderProvider));
    EXPECT_TRUE(is<IosExportFileService>(mobile.read(exportFileServiceProvider)));
}

TEST_F(AppContainerTest, OneLoaderServesBothExportSourcesAndOneDatabaseTheRepositories) {
    Container container(variantServices(AppVariant::desktop));
    // existing() looks without building, so null here means that creating the container has not
    // opened a database.
    EXPECT_EQ(container.existing(appDatabaseProvider), nullptr);
    RepositoryExportSourceLoader &loader = container.read(repositoryExportSourceLoaderProvider);
    // The loader has two interface bases, whose addresses inside the object can differ. The cast
    // picks the matching base before the pointers are compared.
    EXPECT_EQ(&container.read(songExportSourceLoaderProvider),
              static_cast<SongExportSourceLoader *>(&loader));
    EXPECT_EQ(&container.read(setlistExportSourceLoaderProvider),
              static_cast<SetlistExportSourceLoader *>(&loader));
    // Nothing read the database directly; building the export loader brought it into being.
    AppDatabase *database = container.existing(appDatabaseProvider);
    ASSERT_NE(database, nullptr);
    container.read(presetRepositoryProvider);
    container.read(backupRestorerProvider);
    // The repository and the restorer must find the database already there; a second one would
    // show as another address.
    EXPECT_EQ(container.existing(appDatabaseProvider), database);
}

TEST_F(AppContainerTest, TheEngineIsOneObjectAndBuiltOnlyWhenRead) {
    Container container(variantServices(AppVariant::desktop));
    // A provider that needs no audio, read first to show that using the container does not by
    // itself build the engine or the mixer client.
    container.read(tapTempoDetectorProvider);
    EXPECT_EQ(container.existing(audioEngineProvider), nullptr);
    EXPECT_EQ(container.existing(mixerClientProvider), nullptr);
    // The desktop device service takes a reference to the engine in its constructor, so reading it
    // has to build the engine.
    container.read(audioDeviceServiceProvider);
    IAudioEngine *engine = container.existing(audioEngineProvider);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(&container.read(audioEngineProvider), engine);
    EXPECT_EQ(container.read(externalAudioStopCounterProvider).value(), 0);
}

}  // namespace
}  // namespace zentrik
