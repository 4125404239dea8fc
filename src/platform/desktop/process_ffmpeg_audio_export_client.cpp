#include "platform/desktop/process_ffmpeg_audio_export_client.h"

#include "log/logger.h"

#include <QProcess>
#include <QTimer>

#include <coroutine>

namespace zentrik {
namespace {

constexpr qsizetype kLoggedOutputLength = 500;

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("ProcessFfmpegAudioExportClient");
    return instance;
}

// Awaitable: resumes once the process has ended, by finishing or by failing to
// start. The resumption is queued, so that the awaiting coroutine (which owns
// the process) never runs inside one of the process's signals.
class ProcessEnd {
public:
    explicit ProcessEnd(QProcess &process) : _process(process) {}

    bool await_ready() const { return _process.state() == QProcess::NotRunning; }

    void await_suspend(std::coroutine_handle<> waiter) {
        _waiter = waiter;
        _finished = QObject::connect(&_process, &QProcess::finished, [this] { _resume(); });
        _failed = QObject::connect(&_process, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) _resume();
        });
    }

    void await_resume() const {}

private:
    void _resume() {
        QObject::disconnect(_finished);
        QObject::disconnect(_failed);
        QTimer::singleShot(0, [waiter = _waiter] { waiter.resume(); });
    }

    QProcess &_process;
    std::coroutine_handle<> _waiter;
    QMetaObject::Connection _finished;
    QMetaObject::Connection _failed;
};

// Standard output, then standard error, leaving out a blank one.
std::string combinedOutput(QProcess &process) {
    QStringList parts;
    for (const QByteArray &bytes : {process.readAllStandardOutput(), process.readAllStandardError()}) {
        const QString text = QString::fromLocal8Bit(bytes);
        if (!text.trimmed().isEmpty()) parts << text;
    }
    return parts.join('\n').toStdString();
}

std::string logged(const std::string &output) {
    return QString::fromStdString(output).left(kLoggedOutputLength).toStdString();
}

const std::string kNotFound =
    "ffmpeg binary not found. Please install ffmpeg (e.g. \"brew install ffmpeg\" on macOS or add ffmpeg to "
    "PATH "
    "on Windows).";

}  // namespace

QCoro::Task<FfmpegTranscodeResult> ProcessFfmpegAudioExportClient::execute(
    FfmpegCommand command, StatisticsCallback /*onStatistics*/, ExportCancellation cancellation) const {
    if (cancellation.isCancelled()) co_return FfmpegTranscodeCancelled{};
    const auto program = _resolveFfmpegPath();
    if (!program) co_return FfmpegTranscodeFailure{.output = kNotFound};

    // No banner and errors only: a failure's output is then its cause.
    QStringList arguments{"-hide_banner", "-loglevel", "error"};
    for (const auto &argument : command.arguments()) arguments << QString::fromStdString(argument);
    logger().info("Executing: " + program->toStdString() + " " + arguments.join(' ').toStdString());

    QProcess process;
    process.setProgram(*program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    const auto killOnCancel = cancellation.onCancel([&process] { process.kill(); });
    process.start();
    // A named awaiter: GCC 12 destroys some temporaries of a co_await
    // expression twice, and this one holds connections.
    ProcessEnd ended(process);
    co_await ended;

    if (process.error() == QProcess::FailedToStart) {
        const std::string reason = process.errorString().toStdString();
        logger().severe("Failed to run ffmpeg process.", reason);
        co_return FfmpegTranscodeFailure{.output = "Failed to execute ffmpeg: " + reason};
    }
    const std::string output = combinedOutput(process);
    if (cancellation.isCancelled()) {
        logger().info("ffmpeg was stopped: the export was cancelled.");
        co_return FfmpegTranscodeCancelled{};
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        logger().info("ffmpeg ended abnormally. Output: " + logged(output));
        const std::string ending = "ffmpeg was killed or crashed.";
        co_return FfmpegTranscodeFailure{.output = output.empty() ? ending : output + "\n" + ending};
    }
    logger().info("ffmpeg exited with code " + std::to_string(process.exitCode()) +
                  ". Output: " + logged(output));
    if (process.exitCode() == 0) co_return FfmpegTranscodeSuccess{};
    co_return FfmpegTranscodeFailure{.output = output.empty() ? std::nullopt : std::optional(output)};
}

std::optional<QString> ProcessFfmpegAudioExportClient::_resolveFfmpegPath() const {
    if (auto program = zt::mixer::findFfmpeg(_fallbackPaths)) return program;
    logger().warning("ffmpeg not found on PATH or at known locations.");
    return std::nullopt;
}

}  // namespace zentrik
