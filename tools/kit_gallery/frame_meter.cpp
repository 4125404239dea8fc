/*
 * Samples a window's render signals as nanosecond times over a fixed span, then turns them into
 * rates and percentiles. The constructor starts the clock, takes a CPU baseline, hooks the signals
 * and arms one timer; when that fires, the report unhooks them, prints the figures and emits
 * finished. One clock stamps every sample, so the values can be subtracted from each other.
 */
#include "frame_meter.h"

#include <QFile>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cstdio>

namespace zentrik {

namespace {

// User plus system CPU seconds of this process.
double processCpuSeconds() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start after ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Index 0 here is the state, field 3 of the full line, so user and system ticks (fields 14 and
    // 15) sit at 11 and 12.
    if (fields.size() < 13) return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Works on a copy, so the caller's samples keep their order, and turns nanoseconds into
// milliseconds. An empty list gives 0.
double percentile(std::vector<qint64> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rounds down to an existing sample: with 10 values, 0.99 * 9 = 8.91 picks index 8, the second
    // largest, and 1.0 picks the maximum.
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return static_cast<double>(values[index]) / 1e6;
}

}  // namespace

FrameMeter::FrameMeter(QQuickWindow &window, int seconds, QObject *parent)
    : QObject(parent), _window(window) {
    _clock.start();
    _cpuAtStart = processCpuSeconds();
    // A direct connection runs the lambda on the thread that emits the signal, at that moment; a
    // queued one would record when the receiver's event loop got round to it.
    connect(
        &window, &QQuickWindow::beforeRendering, this, [this] { _renderStart = _clock.nsecsElapsed(); },
        Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::afterRendering, this,
        [this] { _renderTimes.push_back(_clock.nsecsElapsed() - _renderStart); }, Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::frameSwapped, this, [this] { _swaps.push_back(_clock.nsecsElapsed()); },
        Qt::DirectConnection);
    QTimer::singleShot(seconds * 1000, this, &FrameMeter::report);
}

void FrameMeter::report() {
    disconnect(&_window, nullptr, this, nullptr);
    const double wall = static_cast<double>(_clock.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - _cpuAtStart;
    std::vector<qint64> intervals;
    // n swaps give n - 1 intervals: swaps at 0, 16 and 33 ms give 16 and 17. Fewer than two swaps
    // leave the list empty and the line below prints zeros.
    for (std::size_t i = 1; i < _swaps.size(); ++i) intervals.push_back(_swaps[i] - _swaps[i - 1]);
    // CPU time sums all threads, so the share can pass 100: 3 CPU seconds in 2 seconds of wall
    // time print 150%.
    std::printf("seconds %.1f frames %zu fps %.1f cpu %.1f%% of one core\n", wall, _swaps.size(),
                static_cast<double>(_swaps.size()) / wall, 100.0 * cpu / wall);
    std::printf("frame interval ms p50 %.2f p99 %.2f max %.2f\n", percentile(intervals, 0.5),
                percentile(intervals, 0.99), percentile(intervals, 1.0));
    std::printf("render time ms p50 %.2f p99 %.2f max %.2f\n", percentile(_renderTimes, 0.5),
                percentile(_renderTimes, 0.99), percentile(_renderTimes, 1.0));
    std::fflush(stdout);
    emit finished();
}

}  // namespace zentrik
