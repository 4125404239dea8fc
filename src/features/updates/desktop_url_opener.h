#pragma once

#include "features/updates/url_opener.h"

namespace zentrik {

// QDesktopServices: the browser of the desktop session.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};

}  // namespace zentrik
