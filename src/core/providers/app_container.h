#pragma once

#include "providers/container.h"

namespace zentrik {

// The one container of the process: the desktop variant, nothing else
// overridden. Made with new and never deleted, so that no static destructor
// tears services down after the event loop has ended.
zt::providers::Container &createAppContainer();

}  // namespace zentrik
