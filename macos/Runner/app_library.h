#pragma once

#include <QString>

class QQuickView;

// Finds App's shared library next to the program and runs its entry point in
// the given view.
class AppLibrary {
public:
    // False with errorMessage() set when the library or its entry point is missing.
    bool run(QQuickView &view);
    const QString &errorMessage() const { return _errorMessage; }

private:
    QString _errorMessage;
};
