#include "core/files/atomic_file_copy.h"

#include <QCoro/QCoroFuture>

#include <QFile>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <exception>
#include <stdexcept>

namespace zentrik {
namespace {

[[noreturn]] void fail(const QString &source, const QString &destination, const QString &reason) {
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
        if (read < 0) fail(source, destination, input.errorString());
        if (read == 0) break;
        if (output.write(buffer.data(), read) != read) fail(source, destination, output.errorString());
    }
    // Without a commit the destructor discards the temporary file.
    if (!output.commit()) fail(source, destination, output.errorString());
}

}  // namespace

QCoro::Task<void> copyFileReplacing(QString source, QString destination) {
    // The failure travels back as a value: QtConcurrent would wrap a thrown error in its own type. The future
    // is a named local, since GCC 12 destroys some temporaries of a co_await expression twice.
    QFuture<std::exception_ptr> copied = QtConcurrent::run([source, destination]() -> std::exception_ptr {
        try {
            copyNow(source, destination);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr failure = co_await copied;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace zentrik
