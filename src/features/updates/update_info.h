#pragma once

#include <QString>

namespace zentrik {

// A newer release for this platform, as its manifest describes it.
struct UpdateInfo {
    // The manifest's "version", unchanged.
    QString version;
    // Free text from outside: shown as plain text only.
    QString releaseNotes;
    // An https address with a host (checked before it gets here).
    QString downloadUrl;
    bool operator==(const UpdateInfo &) const = default;
};

}  // namespace zentrik
