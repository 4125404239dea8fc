// The export controller as the container builds it: one per container, over
// the engine, file service and repositories of their providers.

#include "features/export/export_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/file_export_providers.h"

#include "support/fake_export_engine.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/recording_export_file_service.h"

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

TEST(ExportProvidersTest, TheContainerBuildsOneControllerOverItsProviders) {
    FakeExportEngine engine;
    RecordingExportFileService files;
    InMemorySongRepository songs;
    InMemorySetlistRepository setlists;
    zt::providers::Container container({
        exportEngineProvider.overrideWithInstance(engine),
        exportFileServiceProvider.overrideWithInstance(files),
        songRepositoryProvider.overrideWithInstance(songs),
        setlistRepositoryProvider.overrideWithInstance(setlists),
    });
    ExportController &controller = container.read(exportControllerProvider);
    EXPECT_EQ(&container.read(exportControllerProvider), &controller);
    EXPECT_EQ(controller.state(), ExportState(ExportIdle{}));
}

}  // namespace
}  // namespace zentrik::testing
