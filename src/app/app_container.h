#pragma once

#include "core/providers/app_variant.h"

#include "providers/container.h"

#include <vector>

namespace zentrik {

// The choices of the variant: the variant itself and the implementation of
// every service that differs between the desktop and the mobile platform.
std::vector<zt::providers::Override> variantServices(AppVariant variant);

// The one container of the process: the desktop variant, nothing else
// overridden. Made with new and never deleted, so that no static destructor
// tears services down after the event loop has ended.
zt::providers::Container &createAppContainer();

}  // namespace zentrik
