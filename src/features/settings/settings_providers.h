#pragma once

// The providers of the settings screen: its controller, the update check and
// the opening of web addresses.

#include "features/settings/settings_screen_controller.h"

#include "features/updates/update_checker.h"
#include "features/updates/url_opener.h"

#include "providers/container.h"

#include <functional>

namespace zentrik {

// Over the backup exporter and restorer and the save and open dialogs.
extern const zt::providers::Provider<SettingsScreenController> settingsScreenControllerProvider;

// One update check with an HTTP client of its own (the configured manifest).
using UpdateCheck = std::function<QCoro::Task<UpdateCheckResult>()>;
extern const zt::providers::Provider<UpdateCheck> updateCheckProvider;

// The desktop's browser.
extern const zt::providers::Provider<UrlOpener> urlOpenerProvider;

}  // namespace zentrik
