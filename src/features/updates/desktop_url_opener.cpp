/*
 * Opens addresses through Qt's desktop services and returns their success result.
 */
#include "features/updates/desktop_url_opener.h"

#include <QDesktopServices>

namespace zentrik {

bool DesktopUrlOpener::openUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace zentrik
