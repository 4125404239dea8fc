#pragma once

#include <QString>

namespace zentrik {

// Only https addresses with a host are ever handed to the system to open.
bool isOpenableDownloadUrl(const QString &text);

}  // namespace zentrik
