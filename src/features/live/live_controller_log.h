#pragma once

#include "log/logger.h"

namespace zentrik {

// The logger "LiveScreenController", shared by the controller's source files.
const zt::log::Logger &liveControllerLogger();

}  // namespace zentrik
