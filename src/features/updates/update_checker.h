#pragma once

#include "features/updates/update_info.h"
#include "log/logger.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace zentrik {

struct UpdateCheckResult {
    enum class Status {
        updateAvailable,
        // The running version is the newest, or the newest has no download for this platform.
        noUpdate,
        // No manifest could be read: transport error, status outside 2xx,
        // time-out, or a body that is not a manifest.
        checkFailed,
    };
    Status status;
    // Set with updateAvailable.
    std::optional<UpdateInfo> update;
    // Why the check failed (checkFailed only).
    QString failure;
};

// Reads the release manifest and tells whether a newer version with a macOS
// download exists. One checker per check; UI thread only.
class UpdateChecker {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10'000};

    // `timeout` bounds sending the request and receiving the answer, each.
    UpdateChecker(QNetworkAccessManager &http, QString currentVersion, QUrl manifestUrl,
                  std::chrono::milliseconds timeout = defaultTimeout);

    // Never fails: every way the check can go wrong is a checkFailed result.
    QCoro::Task<UpdateCheckResult> checkForUpdate();

private:
    UpdateCheckResult _decide(const QByteArray &body) const;

    QNetworkAccessManager &_http;
    QString _currentVersion;
    QUrl _manifestUrl;
    std::chrono::milliseconds _timeout;
    zt::log::Logger _logger{"UpdateChecker"};
};

// One check of the configured manifest for the running version, with an HTTP
// client of its own.
QCoro::Task<UpdateCheckResult> checkConfiguredManifest();

}  // namespace zentrik
