// The providers whose implementation the composition root chooses fail,
// naming themselves, when read from a container that did not choose them;
// what is built on them fails with them.

#include "core/errors.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentrik {
namespace {

using zt::providers::Container;

struct ChosenProvider {
    std::string name;
    std::function<void(Container &)> read;
};

TEST(ChosenAtRootTest, AProviderTheRootDidNotChooseFailsWithItsName) {
    const std::vector<ChosenProvider> chosen{
        {"appVariantProvider", [](Container &c) { c.read(appVariantProvider); }},
        {"audioDeviceServiceProvider", [](Container &c) { c.read(audioDeviceServiceProvider); }},
        {"ffmpegAudioExportClientProvider", [](Container &c) { c.read(ffmpegAudioExportClientProvider); }},
        {"linkedAudioClipLoaderProvider", [](Container &c) { c.read(linkedAudioClipLoaderProvider); }},
        {"exportLinkedAudioClipLoaderProvider",
         [](Container &c) { c.read(exportLinkedAudioClipLoaderProvider); }},
        {"exportFileServiceProvider", [](Container &c) { c.read(exportFileServiceProvider); }},
    };
    for (const ChosenProvider &provider : chosen) {
        SCOPED_TRACE(provider.name);
        Container container;
        // A failed build is kept: the second read fails the same way.
        for (int read = 0; read < 2; ++read) {
            try {
                provider.read(container);
                ADD_FAILURE() << "read without the root's choice";
            } catch (const UnimplementedError &error) {
                EXPECT_EQ(error.message(), provider.name + " must be overridden at root");
            }
        }
    }
    Container container;
    EXPECT_THROW(container.read(exportEngineProvider), UnimplementedError);
}

}  // namespace
}  // namespace zentrik
