/*
 * Routes log records to two outputs and feeds Qt's gravest messages into the same stream. A Qt
 * message passes the earlier handler first, then becomes a record that the listener prints and
 * forwards.
 */
#include "core/logging/app_logging.h"

#include "core/logging/console_sink.h"
#include "core/logging/system_log.h"
#include "log/logger.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <string>

namespace zentrik {
namespace {

// Stays null until the install call has returned, hence the check before its use.
QtMessageHandler previousQtHandler = nullptr;

void handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Qt presents the message its own way first.
    if (previousQtHandler) previousQtHandler(type, context, message);
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    static const zt::log::Logger logger("QtMessage");
    logger.severe(message.toStdString());
}

}  // namespace

void initializeAppLogging() {
    static std::atomic<bool> initialized{false};
    // The exchange is atomic, so of several threads calling at once exactly one goes on.
    if (initialized.exchange(true)) return;

    zt::log::setRootLevel(zt::log::levels::Info);
    zt::log::addListener([](const zt::log::LogRecord &record) {
        printToConsole(record);
        writeToSystemLog(record);
    });
    // Installed last, when the listener is already there to receive what the handler logs.
    previousQtHandler = qInstallMessageHandler(handleQtMessage);
}

}  // namespace zentrik
