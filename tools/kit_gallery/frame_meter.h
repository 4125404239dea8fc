#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>

#include <vector>

namespace zentrik {

// Measures a window over a span: frames drawn, intervals between them, the
// render thread's time per frame, and the process's CPU time (from
// /proc/self/stat) as a share of one core. Prints one summary to stdout.
class FrameMeter : public QObject {
    Q_OBJECT

public:
    FrameMeter(QQuickWindow &window, int seconds, QObject *parent = nullptr);

signals:
    void finished();

private:
    void report();

    QQuickWindow &_window;
    QElapsedTimer _clock;
    std::vector<qint64> _swaps;        // ns since start, one per frame
    std::vector<qint64> _renderTimes;  // ns per frame on the render thread
    qint64 _renderStart = 0;
    double _cpuAtStart = 0;
};

}  // namespace zentrik
