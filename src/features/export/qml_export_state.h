#pragma once

#include "features/export/export_state.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zentrik {

// ExportState as QML reads it: `kind` is "idle", "running", "complete" or
// "failed"; the fields of the other variants read empty.
class QmlExportState {
    Q_GADGET
    QML_VALUE_TYPE(exportState)
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(double progress READ progress CONSTANT)
    // The progress in whole percent, cut toward zero: 0.999 reads 99.
    Q_PROPERTY(int progressPercent READ progressPercent CONSTANT)
    Q_PROPERTY(QStringList warnings READ warnings CONSTANT)
    Q_PROPERTY(int fileCount READ fileCount CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    QmlExportState() = default;
    explicit QmlExportState(ExportState state) : _state(std::move(state)) {}

    QString kind() const;
    double progress() const;
    int progressPercent() const;
    QStringList warnings() const;
    int fileCount() const;
    QString message() const;

private:
    ExportState _state = ExportIdle{};
};

}  // namespace zentrik
