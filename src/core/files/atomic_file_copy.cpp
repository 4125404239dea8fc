/*
 * Copies a file in pieces of 64 KiB on a worker thread, so memory use does not grow with the file.
 * Data goes from the input through one buffer into a QSaveFile, and only the final commit makes it
 * visible at the destination. Every failure throws before or at that commit.
 */
#include "core/files/atomic_file_copy.h"

#include "async/run_in_background.h"
#include "fileio/write_all.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <stdexcept>
#include <string_view>

namespace zentrik {
namespace {

[[noreturn]] void fail(const QString &source, const QString &destination, const QString &reason) {
    // The three-argument form fills all places in one pass, so a "%1" inside a file name is left
    // alone.
    throw std::runtime_error(
        QStringLiteral("Could not copy %1 to %2: %3").arg(source, destination, reason).toStdString());
}

void copyNow(const QString &source, const QString &destination) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) fail(source, destination, input.errorString());
    QSaveFile output(destination);
    if (!output.open(QIODevice::WriteOnly)) fail(source, destination, output.errorString());
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const qint64 read = input.read(buffer.data(), buffer.size());
        // A negative count is an error and zero is the end; mixing them up would commit a
        // truncated copy.
        if (read < 0) fail(source, destination, input.errorString());
        if (read == 0) break;
        try {
            zt::fileio::writeAll(output, std::string_view(buffer.data(), static_cast<std::size_t>(read)));
        } catch (const zt::fileio::WriteError &error) {
            fail(source, destination, QString::fromStdString(error.what()));
        }
    }
    // Without a commit the destructor discards the temporary file.
    if (!output.commit()) fail(source, destination, output.errorString());
}

}  // namespace

// The lambda owns copies of both names, so the worker does not depend on this coroutine's
// variables.
QCoro::Task<void> copyFileReplacing(QString source, QString destination) {
    // A named task: GCC 12 destroys a lambda that is a temporary of a co_await expression twice.
    auto copying = zt::async::runInBackground([source, destination] { copyNow(source, destination); });
    co_await std::move(copying);
}

}  // namespace zentrik
