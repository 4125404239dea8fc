#pragma once

#include "features/updates/url_opener.h"

#include <vector>

namespace zentrik::testing {

// Records the addresses it is asked to open; answers `succeeds`.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override {
        opened.push_back(url);
        return succeeds;
    }
    std::vector<QUrl> opened;
    bool succeeds = true;
};

}  // namespace zentrik::testing
