/*
 * Runs MP3 exports one at a time as coroutines and publishes progress and outcome as replaced
 * states. startExport waits for earlier work to end, then creates a Run shared by the coroutine,
 * the engine's warning callback and two member pointers. _current decides whether a run may still
 * change the state, while _working marks work that has not stopped; cancelling clears the first at
 * once, the second only when the work ends. After the stream finishes, completeRun checks the disk
 * before success is published. The QML overloads convert their arguments and launch the coroutines
 * without awaiting them.
 */
#include "features/export/export_controller.h"

#include "async/guarded.h"
#include "async/unawaited.h"
#include "async/zone.h"
#include "core/domain/enum_names.h"
#include "core/errors.h"
#include "log/logger.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>

namespace zentrik {

namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("ExportController");
    return instance;
}

const std::string missingOutputMessage =
    "Export completed but the output file was not created. This may indicate an issue with the audio "
    "encoder.";

std::string fileLength(const std::string &path) {
    return std::to_string(QFileInfo(QString::fromStdString(path)).size());
}

bool isFile(const std::string &path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

std::string joined(const std::vector<std::string> &texts, const std::string &separator) {
    std::string result;
    // The separator is added only once result holds text, so leading empty strings leave none
    // behind: "", "a", "b" joined with ", " gives "a, b".
    for (const auto &text : texts) result += (result.empty() ? "" : separator) + text;
    return result;
}

// The parameters live in the coroutine frame across the await. The QPointer turns null if the
// receiver is destroyed meanwhile, and the text is then not delivered; an exception from the
// estimate leaves through this task.
QCoro::Task<void> deliverEstimate(QCoro::Task<std::chrono::microseconds> estimate, QPointer<QObject> receiver,
                                  QJSValue onEstimate) {
    const auto duration = co_await std::move(estimate);
    if (receiver && onEstimate.isCallable())
        onEstimate.call({QString::fromStdString(exportDurationText(duration))});
}

QCoro::Task<void> saveReportingFailure(QCoro::Task<void> save, QPointer<QObject> receiver,
                                       QJSValue onFailed) {
    // Carried out of the catch block so that the QML callback runs after the handler has finished;
    // while it is empty the callback is skipped.
    std::string failure;
    try {
        co_await std::move(save);
    } catch (const std::exception &error) {
        failure = errorText(error);
        static const zt::log::Logger sheetLogger("ExportSheet");
        sheetLogger.severe("Save failed.", failure);
    }
    if (!failure.empty() && receiver && onFailed.isCallable())
        onFailed.call({QString::fromStdString(failure)});
}

// A key absent from the map reads as an invalid QVariant, so a missing flag becomes false and a
// missing volume becomes 0.
ExportContentOptions contentFromQml(const QVariantMap &content) {
    return ExportContentOptions(
        {.includeClickTrack = content.value("includeClickTrack").toBool(),
         .includeLinkedAudio = content.value("includeLinkedAudio").toBool(),
         .includeAudioCues = content.value("includeAudioCues").toBool(),
         .includeCountIn = content.value("includeCountIn").toBool(),
         .clickSoundSet = enumByName<ClickSoundSet>(content.value("clickSoundSet").toString().toStdString()),
         .metronomeVolumePercent = content.value("metronomeVolumePercent").toLongLong(),
         .cueVolumePercent = content.value("cueVolumePercent").toLongLong()});
}

}  // namespace

// Held by shared pointer so that the coroutine and the warning callback keep it alive after
// _current is reset, and so that pointer identity tells one export from the next.
struct ExportController::Run {
    ExportMp3Layout layout;
    ExportFileStem stem;
    ExportCancellation cancellation;
    std::vector<std::string> warnings;
};

ExportController::ExportController(IExportEngine &engine, ExportFileService &files,
                                   const ExportDurationEstimator &estimator, ExportNaming naming,
                                   QObject *parent)
    : QObject(parent), _engine(engine), _files(files), _estimator(estimator), _naming(std::move(naming)) {}

ExportController::~ExportController() {
    // This only requests a stop; the destructor does not wait for the work to end.
    if (_working) _working->cancellation.cancel();
}

void ExportController::replaceState(ExportState state) {
    _state = std::move(state);
    emit stateChanged();
}

QCoro::Task<void> ExportController::stopRunningExport() {
    // Another start may slip in while this one waits: cancel whatever works.
    while (_working) {
        _working->cancellation.cancel();
        // Reset before the wait so that progress still arriving from the old run no longer changes
        // the state.
        _current.reset();
        // Cancelling is only a request, so the real end of the work is awaited through the signal.
        auto ended = qCoro(this, &ExportController::runEnded);
        co_await std::move(ended);
    }
}

QCoro::Task<void> ExportController::startExport(ExportContentOptions options, ExportMp3Layout layout,
                                                ExportSource source, std::string title) {
    auto stopped = stopRunningExport();
    co_await std::move(stopped);
    // Nothing is awaited between here and the assignment of _working, so no other start on the UI
    // thread can come in between.
    auto run = std::make_shared<Run>(
        Run{.layout = layout,
            .stem = ExportFileStem(QDir::tempPath(), title, _naming.now(), _naming.uniqueSuffix()),
            .cancellation = {},
            .warnings = {}});
    _current = run;
    _working = run;
    replaceState(ExportRunning{0.0});
    auto work = runExport(run, std::move(options), std::move(source));
    co_await std::move(work);
    // The comparison keeps this export from clearing another run's entry. The signal must come
    // after the reset, because waiters test _working when they wake.
    if (_working == run) _working.reset();
    emit runEnded();
}

QCoro::Task<void> ExportController::runExport(std::shared_ptr<Run> run, ExportContentOptions options,
                                              ExportSource source) {
    // Tested again after suspensions, since a cancel or a new start may have run in between. The
    // captured shared pointer keeps the run valid for the lambda.
    const auto counts = [this, run] { return _current == run && !run->cancellation.isCancelled(); };
    // Handled after the try block so that counts() is tested first: an exception that arrives
    // after a cancel is dropped instead of becoming ExportFailed.
    std::exception_ptr failure;
    try {
        auto stream = _engine.exportToMp3(
            std::move(options), run->layout,
            [run](const std::vector<std::string> &warnings) {
                // Appends, since the callback may run more than once. Warnings gather in the run,
                // so those of a cancelled export never mix with the next one's.
                run->warnings.insert(run->warnings.end(), warnings.begin(), warnings.end());
            },
            run->stem.singlePath(), std::move(source), run->cancellation);
        QCORO_FOREACH(const double progress, stream) {
            // Leaving the loop drops the stream, which stops its work.
            if (!counts()) break;
            replaceState(ExportRunning{progress});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!counts()) co_return;
    if (failure) {
        logger().severe("Export failed.", errorText(failure));
        replaceState(ExportFailed{errorText(failure)});
        co_return;
    }
    completeRun(*run);
}

// A cut layout is checked by the files its stem finds on disk, another layout by the single path.
// If a cut export left no file at all, the single path becomes the candidate, turns out missing,
// and the export fails instead of completing with zero files.
void ExportController::completeRun(const Run &run) {
    std::vector<std::string> candidates;
    if (run.layout == ExportMp3Layout::cutOnManual) candidates = run.stem.writtenFiles();
    if (candidates.empty()) candidates = {run.stem.singlePath()};
    std::vector<std::string> missing;
    for (const auto &path : candidates) {
        if (isFile(path)) {
            logger().info("Output file verified: " + path + " (" + fileLength(path) + " bytes)");
        } else {
            missing.push_back(path);
        }
    }
    // One missing file fails the whole export; the log names the paths, while the state carries
    // the fixed message.
    if (!missing.empty()) {
        logger().severe("Export stream completed but output files are missing: " + joined(missing, ", "));
        replaceState(ExportFailed{missingOutputMessage});
        return;
    }
    // Logged before candidates is moved into the new state, which would leave its size
    // meaningless.
    logger().info("Export complete: " + std::to_string(candidates.size()) + " file(s), " +
                  std::to_string(run.warnings.size()) + " warning(s)");
    replaceState(ExportComplete{.filePaths = std::move(candidates), .warnings = run.warnings});
}

void ExportController::cancelExport() {
    // _working stays set until the work ends, so a later start still waits for it. With _current
    // gone, runExport returns without touching the idle state set below. When nothing runs, the
    // call still turns a complete or failed state into idle.
    if (_working) _working->cancellation.cancel();
    _current.reset();
    replaceState(ExportIdle{});
}

QCoro::Task<void> ExportController::saveExportedFiles() {
    const auto *complete = std::get_if<ExportComplete>(&_state);
    if (!complete) co_return;
    // Copied because the state may be replaced during the awaits below, which would destroy the
    // list that complete points into.
    const std::vector<std::string> paths = complete->filePaths;
    for (const auto &path : paths) {
        // Checked just before each save, so earlier files may already have been handed over when a
        // later one is found missing. That case changes the state and returns normally; it does
        // not throw.
        if (!isFile(path)) {
            logger().warning("Export file not found: " + path);
            replaceState(ExportFailed{"Export file not found at " + path});
            co_return;
        }
        logger().info("Sharing export file: " + path + " (" + fileLength(path) + " bytes)");
        // The second argument is the part after the last slash: "/tmp/a.mp3" gives "a.mp3".
        // Without a slash, npos + 1 wraps to 0 and the whole path is used.
        auto save = _files.saveExportedFile(path, path.substr(path.rfind('/') + 1));
        co_await std::move(save);
    }
}

QCoro::Task<std::chrono::microseconds> ExportController::estimateDuration(ExportSource source,
                                                                          bool includeCountIn) const {
    auto estimate = _estimator.estimate(std::move(source), includeCountIn);
    co_return co_await std::move(estimate);
}

void ExportController::startExport(const QVariantMap &content, const QString &layout,
                                   const QString &sourceKind, const QString &sourceId, const QString &title) {
    // An unknown source kind throws while the arguments are still being built, before any task
    // exists, so the launch itself runs inside guarded. An unknown layout text raises no error and
    // means a single file.
    zt::async::guarded([&] {
        zt::async::unawaited(
            startExport(contentFromQml(content),
                        layout == "cutOnManual" ? ExportMp3Layout::cutOnManual : ExportMp3Layout::singleFile,
                        exportSourceFromQml(sourceKind, sourceId), title.toStdString()));
    })();
}

void ExportController::saveExportedFiles(QObject *receiver, const QJSValue &onFailed) {
    // The raw receiver becomes a QPointer at the call, so the coroutine notices if it is destroyed
    // during the save.
    zt::async::unawaited(saveReportingFailure(saveExportedFiles(), receiver, onFailed));
}

void ExportController::estimateDuration(const QString &sourceKind, const QString &sourceId,
                                        bool includeCountIn, QObject *receiver,
                                        const QJSValue &onEstimate) const {
    zt::async::guarded([&] {
        zt::async::unawaited(
            deliverEstimate(estimateDuration(exportSourceFromQml(sourceKind, sourceId), includeCountIn),
                            receiver, onEstimate));
    })();
}

std::string exportDurationText(std::chrono::microseconds duration) {
    // The cast cuts toward zero: 125,900,000 µs gives 125 s and reads "Duration: 2m 5s". Hours are
    // not split off, so 3,661 s reads "61m 1s".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    return "Duration: " + std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
}

// The kind must match exactly, including case; the id is passed on unchecked.
ExportSource exportSourceFromQml(const QString &kind, const QString &id) {
    if (kind == "song") return SongExportSource{id.toStdString()};
    if (kind == "setlist") return SetlistExportSource{id.toStdString()};
    throw InvalidArgumentError("Export source kind must be \"song\" or \"setlist\".");
}

}  // namespace zentrik
