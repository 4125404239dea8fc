#pragma once

#include "core/export/export_engine.h"
#include "core/files/export_file_service.h"
#include "features/export/export_duration_estimator.h"
#include "features/export/export_file_names.h"
#include "features/export/export_state.h"
#include "features/export/qml_export_state.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace zentrik {

// What names an export's files: the local time and a unique suffix.
struct ExportNaming {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<std::string()> uniqueSuffix = randomExportSuffix;
};

// Drives one offline export to MP3 at a time: names its files in the
// temporary directory (a stem of its own per export), runs the engine and
// mirrors its progress, checks that the promised files exist, hands them to
// the export file service and estimates the length beforehand. Publishes one
// ExportState, replaced whole. UI thread; lives as long as the process, and
// its collaborators outlive it. The files stay in the temporary directory.
class ExportController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the export controller.")
    Q_PROPERTY(zentrik::QmlExportState state READ qmlState NOTIFY stateChanged)

public:
    ExportController(IExportEngine &engine, ExportFileService &files,
                     const ExportDurationEstimator &estimator, ExportNaming naming = {},
                     QObject *parent = nullptr);
    ~ExportController() override;

    const ExportState &state() const { return _state; }
    QmlExportState qmlState() const { return QmlExportState(_state); }

    // Cancels a running export and waits until its work has stopped, then
    // exports; ends once the export is complete, failed or cancelled. Never
    // throws: failures become ExportFailed.
    QCoro::Task<void> startExport(ExportContentOptions options, ExportMp3Layout layout, ExportSource source,
                                  std::string title);
    // Stops a running export (its engine kills ffmpeg) and returns to idle;
    // the cancelled export reports nothing more.
    Q_INVOKABLE void cancelExport();
    // In ExportComplete, offers every file in output order; otherwise nothing.
    // The file service's own failures pass to the caller.
    QCoro::Task<void> saveExportedFiles();
    QCoro::Task<std::chrono::microseconds> estimateDuration(ExportSource source, bool includeCountIn) const;

    // QML forms. The source is "song" or "setlist" and an id; `content` holds
    // the fields of ExportContentOptions by name (the sound set by its name);
    // the layout is "singleFile" or "cutOnManual".
    Q_INVOKABLE void startExport(const QVariantMap &content, const QString &layout, const QString &sourceKind,
                                 const QString &sourceId, const QString &title);
    // `onFailed(text)` runs on a failure while `receiver` lives; the failure
    // is logged either way.
    Q_INVOKABLE void saveExportedFiles(QObject *receiver, const QJSValue &onFailed);
    // `onEstimate(text)` gets "Duration: Mm Ss" while `receiver` lives; a
    // failure goes to the unhandled-error log.
    Q_INVOKABLE void estimateDuration(const QString &sourceKind, const QString &sourceId, bool includeCountIn,
                                      QObject *receiver, const QJSValue &onEstimate) const;

signals:
    void stateChanged();
    // An export's work has ended (completed, failed or stopped after a cancel).
    void runEnded();

private:
    struct Run;

    void replaceState(ExportState state);
    QCoro::Task<void> stopRunningExport();
    QCoro::Task<void> runExport(std::shared_ptr<Run> run, ExportContentOptions options, ExportSource source);
    void completeRun(const Run &run);

    IExportEngine &_engine;
    ExportFileService &_files;
    const ExportDurationEstimator &_estimator;
    ExportNaming _naming;
    ExportState _state = ExportIdle{};
    // The export whose events count; none after a cancel.
    std::shared_ptr<Run> _current;
    // The export whose work has not yet stopped, cancelled or not.
    std::shared_ptr<Run> _working;
};

// "Duration: " + whole minutes + "m " + the seconds left over + "s".
std::string exportDurationText(std::chrono::microseconds duration);

// A source from its QML form; InvalidArgumentError for another kind.
ExportSource exportSourceFromQml(const QString &kind, const QString &id);

}  // namespace zentrik
