#pragma once

#include "support/log_capture.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

#include <memory>

namespace zentrik::testing {

// Log records for QML tests: start() begins capturing (dropping earlier
// records); lines() gives "LEVEL [logger] message" lines as logged since.
class TestLog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void start();
    Q_INVOKABLE QStringList lines() const;

private:
    std::unique_ptr<LogCapture> _capture;
};

}  // namespace zentrik::testing
