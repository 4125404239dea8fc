#pragma once

#include <QString>

class QQuickView;

namespace zt::channel {
class BinaryMessenger;
}

// App's shared library: next to the program, or in the bundle's Frameworks
// folder on macOS.
QString defaultAppLibraryPath();

// Loads App's shared library and runs its entry point in the given view, with
// the messenger of the lifecycle channel. App stays loaded for the life of
// the process.
class AppLibrary {
public:
    explicit AppLibrary(QString path) : _path(std::move(path)) {}

    // False with errorMessage() set when the library or its entry point is missing.
    bool run(QQuickView &view, zt::channel::BinaryMessenger &messenger);
    const QString &errorMessage() const { return _errorMessage; }

private:
    QString _path;
    QString _errorMessage;
};
