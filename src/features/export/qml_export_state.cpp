/*
 * Answers QML's property reads from one held ExportState, with an empty value when another variant
 * is active.
 */
#include "features/export/qml_export_state.h"

#include <cmath>

namespace zentrik {

QString QmlExportState::kind() const {
    // The order must follow the alternatives of ExportState, because index() selects the text.
    static const char *const kinds[] = {"idle", "running", "complete", "failed"};
    return kinds[_state.index()];
}

double QmlExportState::progress() const {
    const auto *running = std::get_if<ExportRunning>(&_state);
    return running ? running->progress : 0.0;
}

int QmlExportState::progressPercent() const {
    // Binary rounding shows through the cut: 0.29 * 100 falls just under 29, so it reads 28.
    return static_cast<int>(std::trunc(progress() * 100));
}

QStringList QmlExportState::warnings() const {
    QStringList texts;
    if (const auto *complete = std::get_if<ExportComplete>(&_state)) {
        for (const auto &warning : complete->warnings) texts.append(QString::fromStdString(warning));
    }
    return texts;
}

int QmlExportState::fileCount() const {
    const auto *complete = std::get_if<ExportComplete>(&_state);
    return complete ? static_cast<int>(complete->filePaths.size()) : 0;
}

QString QmlExportState::message() const {
    const auto *failed = std::get_if<ExportFailed>(&_state);
    return failed ? QString::fromStdString(failed->message) : QString();
}

}  // namespace zentrik
