/*
 * Locates App's shared library and calls its entry point with the host's view and messenger.
 */
#include "app_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

QString defaultAppLibraryPath() {
    const QDir programDir(QCoreApplication::applicationDirPath());
#ifdef Q_OS_MACOS
    // Inside the bundle App sits in Contents/Frameworks.
    if (QDir frameworks(programDir.filePath(QStringLiteral("../Frameworks"))); frameworks.exists())
        return frameworks.filePath(QStringLiteral("zentrik_app"));
#endif
    // The name has no prefix or suffix, since QLibrary tries the platform's own forms.
    return programDir.filePath(QStringLiteral("zentrik_app"));
}

bool AppLibrary::run(QQuickView &view, zt::channel::BinaryMessenger &messenger) {
    using Entry = void (*)(QQuickView *, zt::channel::BinaryMessenger *);
    QLibrary library(_path);
    if (!library.load()) {
        _errorMessage = library.errorString();
        return false;
    }
    // Looked up by its unmangled name, and the cast is unchecked, so App must export it with C
    // linkage and exactly this signature.
    const auto entry = reinterpret_cast<Entry>(library.resolve("zentrik_app_main"));
    if (!entry) {
        _errorMessage = library.errorString();
        return false;
    }
    // The QLibrary object's end does not unload the library, so App's code stays usable after the
    // return.
    entry(&view, &messenger);
    return true;
}
