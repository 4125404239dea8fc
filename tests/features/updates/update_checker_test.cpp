/*
 * Checks how versions are compared, then runs the real update checker over HTTP against a small
 * server in the same process. Most checker tests go through check(), which serves one canned
 * response and returns the checker's result. The cases keep three outcomes apart: an update, no
 * update, and a failed check with a reason. A readable manifest that offers no usable download
 * counts as no update, while a missing or wrongly shaped one is a failure.
 */
#include "features/updates/update_checker.h"
#include "features/updates/version_compare.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace zentrik {
namespace {

using Status = UpdateCheckResult::Status;
using testing::LogCapture;
using testing::runTask;

TEST(VersionCompareTest, IsNewerVersion) {
    struct Case {
        const char *remote;
        const char *current;
        bool newer;
    };
    // Parts are compared as numbers: 1.10.0 is newer than 1.9.3 because 10 exceeds 9, although
    // text order would say otherwise. Pre-release and build suffixes do not stop a version from
    // being read. A version with a missing or non-numeric part never counts as newer, so "1.2"
    // loses to 1.1.0 instead of being filled up to 1.2.0, and an unreadable current version gives
    // false as well.
    const Case cases[] = {
        {"1.10.0", "1.9.3", true},
        {"2.0.0", "2.0.0", false},
        {"1.2", "1.1.0", false},
        {"v1.3.0-beta.1", "1.2.9", true},
        {"1.x.0", "0.0.1", false},
        {"1.0.0", "1.x.0", false},
        {"1.2.3+build.7", "1.2.2", true},
        {"1.2.3.9", "1.2.3", false},
        {"0.9.9", "1.0.0", false},
        {"V1.3.0", "1.2.0", false},  // only a lower-case v is dropped
        {"", "1.0.0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " vs " + c.current);
        EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.remote), QString::fromUtf8(c.current)), c.newer);
    }
}

// An HTTP server on 127.0.0.1 that answers every request with one canned
// response, or never answers when there is none.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::optional<QByteArray> response) : _response(std::move(response)) {
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so they are taken until the
            // null pointer that marks the end.
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                // The socket is also the context object, so the connection ends with it and the
                // lambda cannot run on a destroyed socket.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in pieces. They are collected until the blank line that
                    // ends the headers; without a canned response the handler returns and leaves
                    // the connection open, which is what the timeout test needs.
                    _request += socket->readAll();
                    if (!_request.contains("\r\n\r\n") || !_response) return;
                    socket->write(*_response);
                    // Qt writes out the pending bytes before it closes, so the response is not cut
                    // short.
                    socket->disconnectFromHost();
                });
            }
        });
        // With no port given the system picks a free one, so tests do not collide over a fixed
        // number.
        _server.listen(QHostAddress::LocalHost);
    }

    // Reads the port chosen by listen(), which the constructor has already called.
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/releases/latest.json").arg(_server.serverPort()));
    }

private:
    QTcpServer _server;
    std::optional<QByteArray> _response;
    QByteArray _request;
};

// Builds a complete response whose Content-Length is the body's size in bytes, so the client knows
// where the body ends. The reason text is the same for every status.
QByteArray httpResponse(int status, const QByteArray &body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: application/json\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

const QByteArray goodManifest = R"({"version": "1.4.0", "release_notes": "<b>Faster</b> start",
  "platforms": {"macos": {"download_url": "https://example.org/zentrik-1.4.0.dmg"}}})";

// Server and checker share one thread, so the server can answer only while runTask lets events
// run. All objects are local and live until the task has finished; the server is declared first
// and is therefore destroyed last.
UpdateCheckResult check(std::optional<QByteArray> response, const QString &currentVersion = "1.3.2",
                        std::chrono::milliseconds timeout = UpdateChecker::defaultTimeout) {
    LocalHttpServer server(std::move(response));
    QNetworkAccessManager http;
    UpdateChecker checker(http, currentVersion, server.url(), timeout);
    return runTask(checker.checkForUpdate());
}

TEST(UpdateCheckerTest, AGoodManifestWithANewerVersionIsAnUpdate) {
    LogCapture log;
    const UpdateCheckResult result = check(httpResponse(200, goodManifest));
    // An assertion rather than an expectation, because the next check dereferences result.update,
    // which must not happen for another status.
    ASSERT_EQ(result.status, Status::updateAvailable);
    EXPECT_EQ(*result.update,
              (UpdateInfo{"1.4.0", "<b>Faster</b> start", "https://example.org/zentrik-1.4.0.dmg"}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"INFO [UpdateChecker] Update available: 1.4.0 (current: 1.3.2)."});
}

TEST(UpdateCheckerTest, TheSameVersionIsUpToDate) {
    EXPECT_EQ(check(httpResponse(200, goodManifest), "1.4.0").status, Status::noUpdate);
}

TEST(UpdateCheckerTest, ANewerVersionWithoutAnHttpsDownloadIsNoUpdate) {
    // In each manifest 2.0.0 is newer than 1.3.2, so only the download decides: no macos entry, no
    // address, a wrong scheme or no host. The last literal needs its own delimiter j because the
    // text contains a parenthesis followed by a quote, which would end a plain raw string.
    const QByteArray manifests[] = {
        R"({"version": "2.0.0", "release_notes": "", "platforms": {"windows": {}}})",
        R"({"version": "2.0.0", "release_notes": "", "platforms": {"macos": {}}})",
        R"({"version": "2.0.0", "release_notes": "", "platforms": {"macos": {"download_url": "http://example.org/a.dmg"}}})",
        R"({"version": "2.0.0", "release_notes": "", "platforms": {"macos": {"download_url": "file:///etc/passwd"}}})",
        R"({"version": "2.0.0", "release_notes": "", "platforms": {"macos": {"download_url": "https:///a.dmg"}}})",
        R"j({"version": "2.0.0", "release_notes": "", "platforms": {"macos": {"download_url": "javascript:alert(1)"}}})j",
    };
    for (const QByteArray &manifest : manifests) {
        SCOPED_TRACE(manifest.toStdString());
        const UpdateCheckResult result = check(httpResponse(200, manifest));
        EXPECT_EQ(result.status, Status::noUpdate);
        EXPECT_FALSE(result.update.has_value());
    }
}

// Every way of not getting a manifest is a failed check, never "up to date".
TEST(UpdateCheckerTest, NoManifestIsAFailedCheck) {
    // The 404 case carries a valid manifest, which shows that the status is checked and the body
    // not used. The others are empty, broken, incomplete or have a value of the wrong JSON type.
    // An absent platforms object fails here, whereas an absent macos entry inside it is only "no
    // update".
    const std::pair<const char *, QByteArray> responses[] = {
        {"404", httpResponse(404, goodManifest)},
        {"500", httpResponse(500, "")},
        {"empty body", httpResponse(200, "")},
        {"malformed JSON", httpResponse(200, "{\"version\": ")},
        {"no platforms", httpResponse(200, R"({"version": "2.0.0", "release_notes": "x"})")},
        {"null version", httpResponse(200, R"({"version": null, "release_notes": "x", "platforms": {}})")},
        {"root is a list", httpResponse(200, "[1, 2]")},
        {"version is a number",
         httpResponse(200, R"({"version": 2, "release_notes": "x", "platforms": {}})")},
        {"notes are an object",
         httpResponse(200, R"({"version": "2.0.0", "release_notes": {}, "platforms": {}})")},
        {"platforms is a list",
         httpResponse(200, R"({"version": "2.0.0", "release_notes": "", "platforms": []})")},
        {"macos is text",
         httpResponse(200, R"({"version": "2.0.0", "release_notes": "", "platforms": {"macos": "x"}})")},
        {"download_url is a number",
         httpResponse(
             200,
             R"({"version": "2.0.0", "release_notes": "", "platforms": {"macos": {"download_url": 1}}})")},
    };
    for (const auto &[name, response] : responses) {
        SCOPED_TRACE(name);
        const UpdateCheckResult result = check(response);
        EXPECT_EQ(result.status, Status::checkFailed);
        // A failed check must also say why; the wording is left open.
        EXPECT_FALSE(result.failure.isEmpty());
    }
}

TEST(UpdateCheckerTest, AServerThatNeverAnswersTimesOut) {
    // The server accepts the connection but stays silent; the 200 ms limit keeps the test short.
    const UpdateCheckResult result = check(std::nullopt, "1.3.2", std::chrono::milliseconds(200));
    EXPECT_EQ(result.status, Status::checkFailed);
    EXPECT_EQ(result.failure, "The manifest request timed out.");
}

TEST(UpdateCheckerTest, NoServerIsAFailedCheck) {
    QNetworkAccessManager http;
    QTcpServer closed;
    // Listening briefly yields a port that was free a moment ago. The address is built before
    // close(), since a server that no longer listens reports port 0.
    closed.listen(QHostAddress::LocalHost);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(closed.serverPort()));
    closed.close();
    UpdateChecker checker(http, "1.0.0", url);
    EXPECT_EQ(runTask(checker.checkForUpdate()).status, Status::checkFailed);
}

}  // namespace
}  // namespace zentrik
