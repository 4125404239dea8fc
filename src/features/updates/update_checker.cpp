/*
 * Fetches the release manifest over HTTP and decides from its JSON whether a newer version can be
 * downloaded. checkForUpdate handles the transport and passes the body of a 2xx answer to _decide,
 * which tests syntax, value types, completeness, version and download address in that order and
 * returns at the first test that settles the result. A manifest that can't be used is a failed
 * check, while a usable one that offers nothing for this platform means no update.
 */
#include "features/updates/update_checker.h"

#include "core/errors.h"
#include "features/updates/download_url.h"
#include "features/updates/update_settings.h"
#include "features/updates/version_compare.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace zentrik {

namespace {

UpdateCheckResult failed(QString why) {
    return {UpdateCheckResult::Status::checkFailed, std::nullopt, std::move(why)};
}
UpdateCheckResult noUpdate() {
    return {UpdateCheckResult::Status::noUpdate, std::nullopt, {}};
}

// A manifest value: undefined when absent or null; a present value of
// another type than expected is flagged.
struct ManifestValue {
    QJsonValue value{QJsonValue::Undefined};
    bool wrongType = false;
};

ManifestValue readValue(const QJsonObject &object, const QString &key, QJsonValue::Type type) {
    const QJsonValue value = object.value(key);
    // A null counts as absent: "release_notes": null makes the manifest incomplete, while a number
    // there has the wrong type.
    if (value.isUndefined() || value.isNull()) return {};
    if (value.type() != type) return {QJsonValue::Undefined, true};
    return {value};
}

}  // namespace

UpdateChecker::UpdateChecker(QNetworkAccessManager &http, QString currentVersion, QUrl manifestUrl,
                             std::chrono::milliseconds timeout)
    : _http(http),
      _currentVersion(std::move(currentVersion)),
      _manifestUrl(std::move(manifestUrl)),
      _timeout(timeout) {}

QCoro::Task<UpdateCheckResult> UpdateChecker::checkForUpdate() {
    QNetworkRequest request(_manifestUrl);
    // No bytes moving for this long, while sending or while receiving, ends the request.
    request.setTransferTimeout(static_cast<int>(_timeout.count()));
    request.setRawHeader("Accept", "application/json, text/plain");
    // The caller owns the reply that get returns. Held here, it lives through the wait and the
    // reading of its body, and is deleted on each way out.
    std::unique_ptr<QNetworkReply> reply(_http.get(request));
    co_await reply.get();
    // Without an HTTP response the attribute is invalid and status becomes 0, which the range test
    // below refuses.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        // Qt ends a request that exceeds its transfer timeout with OperationCanceledError. Nothing
        // here aborts the request itself, so that code is reported as a time-out.
        const QString why = reply->error() == QNetworkReply::OperationCanceledError
                                ? QStringLiteral("The manifest request timed out.")
                            : reply->error() != QNetworkReply::NoError
                                ? reply->errorString()
                                : QStringLiteral("HTTP status %1").arg(status);
        _logger.fine(("Update check failed: " + why).toStdString());
        co_return failed(why);
    }
    co_return _decide(reply->readAll());
}

UpdateCheckResult UpdateChecker::_decide(const QByteArray &body) const {
    // An empty body is no manifest; not worth a log line.
    if (body.isEmpty()) return failed(QStringLiteral("The manifest was empty."));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // Built for its message and not thrown; the log line and the result share the text.
        const FormatError error(parseError.error != QJsonParseError::NoError
                                    ? parseError.errorString().toStdString()
                                    : "the manifest is not a JSON object");
        _logger.fine(std::string("Update check error: ") + error.what());
        return failed(QString::fromStdString(error.what()));
    }
    const QJsonObject manifest = document.object();
    const ManifestValue version = readValue(manifest, QStringLiteral("version"), QJsonValue::String);
    const ManifestValue notes = readValue(manifest, QStringLiteral("release_notes"), QJsonValue::String);
    const ManifestValue platforms = readValue(manifest, QStringLiteral("platforms"), QJsonValue::Object);
    // toObject gives an empty object when platforms is absent or of the wrong type, so the lookups
    // below it simply find nothing. The wrongType flags can then be tested together.
    const ManifestValue macos =
        readValue(platforms.value.toObject(), QStringLiteral("macos"), QJsonValue::Object);
    const ManifestValue downloadUrl =
        readValue(macos.value.toObject(), QStringLiteral("download_url"), QJsonValue::String);
    if (version.wrongType || notes.wrongType || platforms.wrongType || macos.wrongType ||
        downloadUrl.wrongType) {
        const FormatError error("the manifest has a value of the wrong JSON type");
        _logger.fine(std::string("Update check error: ") + error.what());
        return failed(QString::fromStdString(error.what()));
    }
    // macos and downloadUrl are left out of this test: a release without a macOS download is still
    // a complete manifest and ends below as no update.
    if (version.value.isUndefined() || notes.value.isUndefined() || platforms.value.isUndefined()) {
        _logger.fine("Incomplete update manifest — skipping.");
        return failed(QStringLiteral("The manifest is incomplete."));
    }
    const QString remote = version.value.toString();
    // Tested before the address, so a release that isn't newer is logged as up to date even when
    // it has no download.
    if (!isNewerVersion(remote, _currentVersion)) {
        _logger.fine(
            ("Current " + _currentVersion + " is up to date (remote: " + remote + ").").toStdString());
        return noUpdate();
    }
    // An absent address becomes an empty string, which fails the check below just as an address
    // without https does.
    const QString url = downloadUrl.value.toString();
    if (!isOpenableDownloadUrl(url)) {
        _logger.fine("No download URL for current platform.");
        return noUpdate();
    }
    _logger.info(("Update available: " + remote + " (current: " + _currentVersion + ").").toStdString());
    return {UpdateCheckResult::Status::updateAvailable, UpdateInfo{remote, notes.value.toString(), url}, {}};
}

QCoro::Task<UpdateCheckResult> checkConfiguredManifest() {
    // Both objects live in this coroutine's frame until the awaited check ends. The checker keeps
    // a reference to http, so http is declared first and destroyed last.
    QNetworkAccessManager http;
    UpdateChecker checker(http, QString::fromLatin1(updateSettings::applicationVersion),
                          QUrl(QString::fromLatin1(updateSettings::manifestUrl)));
    co_return co_await checker.checkForUpdate();
}

}  // namespace zentrik
