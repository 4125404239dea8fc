/*
 * Says how the settings screen's objects are built. The controller takes its exporter, restorer
 * and two file dialogs from other providers, while the update check and the URL opener need
 * nothing from the container.
 */
#include "features/settings/settings_providers.h"

#include "core/providers/file_export_providers.h"
#include "features/updates/desktop_url_opener.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

const Provider<SettingsScreenController> settingsScreenControllerProvider(
    "settingsScreenControllerProvider", [](Ref &ref) {
        return std::make_shared<SettingsScreenController>(
            ref.read(backupExporterProvider), ref.read(backupRestorerProvider),
            ref.read(saveFileDialogProvider), ref.read(openFileDialogProvider));
    });

const Provider<UpdateCheck> updateCheckProvider("updateCheckProvider", [](Ref &) {
    // Wraps the function without calling it; a check starts when the stored function is invoked.
    return std::make_shared<UpdateCheck>(checkConfiguredManifest);
});

const Provider<UrlOpener> urlOpenerProvider("urlOpenerProvider",
                                            [](Ref &) { return std::make_shared<DesktopUrlOpener>(); });

}  // namespace zentrik
