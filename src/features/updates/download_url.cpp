/*
 * Tests a download address, refusing malformed text that tolerant parsing would repair.
 */
#include "features/updates/download_url.h"

#include <QUrl>

namespace zentrik {

bool isOpenableDownloadUrl(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

}  // namespace zentrik
