#pragma once

#include <QUrl>

namespace zentrik {

// Hands an address to the system's default handler (the browser for a web address).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system could not open it.
    virtual bool openUrl(const QUrl &url) = 0;
};

}  // namespace zentrik
