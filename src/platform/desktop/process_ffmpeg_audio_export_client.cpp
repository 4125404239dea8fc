#include "platform/desktop/process_ffmpeg_audio_export_client.h"

#include "async/guarded.h"
#include "log/logger.h"

#include <QProcess>
#include <QTimer>

#include <algorithm>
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

// How often ffmpeg reports how far it has got.
const QString kStatisticsPeriod = QStringLiteral("0.05");

// Standard output, then standard error, leaving out a blank one.
std::string combinedOutput(const QByteArray &standardOutput, QProcess &process) {
    QStringList parts;
    for (const QByteArray &bytes : {standardOutput, process.readAllStandardError()}) {
        const QString text = QString::fromLocal8Bit(bytes);
        if (!text.trimmed().isEmpty()) parts << text;
    }
    return parts.join('\n').toStdString();
}

// Splits ffmpeg's standard output into its progress reports ("key=value"
// lines, of which "out_time_us" is the media done) and everything else, which
// is kept for a failure's message.
class ProgressReader {
public:
    explicit ProgressReader(FfmpegAudioExportClient::StatisticsCallback onStatistics)
        : _onStatistics(std::move(onStatistics)) {}

    void read(const QByteArray &bytes) {
        _pending += bytes;
        qsizetype end = 0;
        while ((end = _pending.indexOf('\n')) >= 0) {
            const QByteArray line = _pending.left(end + 1);
            _pending.remove(0, end + 1);
            take(line);
        }
    }
    // What was not a progress report, with an unfinished last line.
    QByteArray otherOutput() const { return _other + _pending; }

private:
    void take(const QByteArray &line) {
        const QByteArray text = line.trimmed();
        const qsizetype equals = text.indexOf('=');
        const bool isReport = equals > 0 && std::all_of(text.begin(), text.begin() + equals, [](char c) {
                                  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                              });
        if (!isReport) {
            _other += line;
            return;
        }
        if (text.left(equals) != "out_time_us" || !_onStatistics) return;
        bool isNumber = false;
        const qint64 micros = text.mid(equals + 1).toLongLong(&isNumber);
        if (isNumber && micros >= 0) _onStatistics(std::chrono::milliseconds(micros / 1000));
    }

    FfmpegAudioExportClient::StatisticsCallback _onStatistics;
    QByteArray _pending;
    QByteArray _other;
};

std::string logged(const std::string &output) {
    return QString::fromStdString(output).left(kLoggedOutputLength).toStdString();
}

const std::string kNotFound =
    "ffmpeg binary not found. Please install ffmpeg (e.g. \"brew install ffmpeg\" on macOS or add ffmpeg to "
    "PATH "
    "on Windows).";

}  // namespace

QCoro::Task<FfmpegTranscodeResult> ProcessFfmpegAudioExportClient::execute(
    FfmpegCommand command, StatisticsCallback onStatistics, ExportCancellation cancellation) const {
    if (cancellation.isCancelled()) co_return FfmpegTranscodeCancelled{};
    const auto program = _resolveFfmpegPath();
    if (!program) co_return FfmpegTranscodeFailure{.output = kNotFound};

    // No banner and errors only: a failure's output is then its cause. The
    // progress comes as reports on standard output.
    QStringList arguments{"-hide_banner", "-loglevel", "error",         "-nostats",
                          "-progress",    "pipe:1",    "-stats_period", kStatisticsPeriod};
    for (const auto &argument : command.arguments()) arguments << QString::fromStdString(argument);
    logger().info("Executing: " + program->toStdString() + " " + arguments.join(' ').toStdString());

    QProcess process;
    process.setProgram(*program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    const auto killOnCancel = cancellation.onCancel([&process] { process.kill(); });
    ProgressReader progress(std::move(onStatistics));
    QObject::connect(
        &process, &QProcess::readyReadStandardOutput, &process,
        zt::async::guarded([&process, &progress] { progress.read(process.readAllStandardOutput()); }));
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
    progress.read(process.readAllStandardOutput());
    const std::string output = combinedOutput(progress.otherOutput(), process);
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
