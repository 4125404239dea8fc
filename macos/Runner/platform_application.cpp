#include "platform_application.h"

// Linux and Windows need nothing beyond Qt's defaults.
void configurePlatformApplication() {}
