/*
 * Runs the About section's update check and opens its web addresses. checkForUpdates replaces the
 * whole state, first to show that a check is running and then with its outcome. A download address
 * enters the state only if an update was found and its address passes isOpenableDownloadUrl; _open
 * applies the same test again to whatever it is given.
 */
#include "features/settings/about_section.h"

#include "features/settings/app_version.h"

#include "features/updates/download_url.h"

#include "async/unawaited.h"

#include <QPointer>
#include <QUrl>

namespace zentrik {

namespace {
const QString couldNotCheck = QStringLiteral("Could not check for updates.");
}  // namespace

QString updateResultText(const UpdateCheckResult &result) {
    switch (result.status) {
        case UpdateCheckResult::Status::updateAvailable:
            // An available status without update details leaves the switch and yields the failure
            // text.
            if (result.update) return QStringLiteral("Update available: v") + result.update->version;
            break;
        case UpdateCheckResult::Status::noUpdate:
            return QStringLiteral("Zentrik is up to date.");
        case UpdateCheckResult::Status::checkFailed:
            break;
    }
    return couldNotCheck;
}

QString applicationVersionText() {
    return QString::fromLatin1(appVersion::version) + QStringLiteral(" (") +
           QString::fromLatin1(appVersion::buildNumber) + QStringLiteral(")");
}

AboutSection::AboutSection(Services services, QObject *parent)
    : QObject(parent), _services(std::move(services)) {
    _state.versionText = _services.versionText;
}

QCoro::Task<void> AboutSection::checkForUpdates() {
    _setState({.versionText = _state.versionText, .isChecking = true, .resultText = {}, .downloadUrl = {}});
    // The section may close while the check runs.
    const QPointer<AboutSection> self(this);
    // Prepared as a failure, so an exception from the check needs no further handling. The version
    // text is copied before the wait because the section may be gone afterwards.
    AboutSectionState outcome{.versionText = _state.versionText,
                              .isChecking = false,
                              .resultText = couldNotCheck,
                              .downloadUrl = {}};
    try {
        const UpdateCheckResult result = co_await _services.checkForUpdate();
        outcome.resultText = updateResultText(result);
        if (result.status == UpdateCheckResult::Status::updateAvailable && result.update) {
            if (isOpenableDownloadUrl(result.update->downloadUrl))
                outcome.downloadUrl = result.update->downloadUrl;
        }
    } catch (const std::exception &) {
        // Already "Could not check for updates.".
    } catch (...) {
        // Not a failure of the check: stop checking and report it.
        if (self) _setState(std::move(outcome));
        // The state is settled before rethrowing; with isChecking still true, startUpdateCheck
        // would ignore later requests.
        throw;
    }
    if (self) _setState(std::move(outcome));
}

void AboutSection::startUpdateCheck() {
    if (_state.isChecking) return;
    zt::async::unawaited(checkForUpdates());
}

void AboutSection::openHomepage() {
    _open(_services.homepageUrl);
}

void AboutSection::openDownload() {
    _open(_state.downloadUrl);
}

void AboutSection::_open(const QString &address) {
    // Only https addresses are handed to the system.
    if (!isOpenableDownloadUrl(address)) return;
    // Strict parsing makes a malformed address invalid instead of repairing it.
    _services.urlOpener.openUrl(QUrl(address, QUrl::StrictMode));
}

void AboutSection::_setState(AboutSectionState state) {
    _state = std::move(state);
    emit stateChanged();
}

}  // namespace zentrik
