#include "app_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

QString libraryPath() {
    const QDir programDir(QCoreApplication::applicationDirPath());
#ifdef Q_OS_MACOS
    // Inside the bundle App sits in Contents/Frameworks.
    if (QDir frameworks(programDir.filePath(QStringLiteral("../Frameworks"))); frameworks.exists())
        return frameworks.filePath(QStringLiteral("zentrik_app"));
#endif
    return programDir.filePath(QStringLiteral("zentrik_app"));
}

}  // namespace

bool AppLibrary::run(QQuickView &view) {
    using Entry = void (*)(QQuickView *);
    QLibrary library(libraryPath());
    // App stays loaded for the life of the process.
    if (!library.load()) {
        _errorMessage = library.errorString();
        return false;
    }
    const auto entry = reinterpret_cast<Entry>(library.resolve("zentrik_app_main"));
    if (!entry) {
        _errorMessage = library.errorString();
        return false;
    }
    entry(&view);
    return true;
}
