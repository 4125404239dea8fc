#pragma once

#include "features/live/live_harness.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <memory>

namespace zentrik::testing {

// The real live screen controller on virtual time (the live harness: fake
// engine, clock and stores), for the live screen's Quick tests. reset()
// starts over with a fresh controller.
class LiveRig final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zentrik::LiveScreenController *controller READ controller NOTIFY rebuilt)

public:
    explicit LiveRig(QObject *parent = nullptr);
    ~LiveRig() override;

    LiveScreenController *controller() const { return &_harness->controller(); }

    Q_INVOKABLE void reset();
    // Moves the virtual time on: clicks and timers due meanwhile run.
    Q_INVOKABLE void advance(int milliseconds);
    // Starts wait in the engine's click-sound loading until releaseStart().
    Q_INVOKABLE void holdStart();
    Q_INVOKABLE void releaseStart();
    // The engine fails every later start.
    Q_INVOKABLE void failStarts();

signals:
    void rebuilt();

private:
    std::unique_ptr<LiveHarness> _harness;
    // The previous harness, kept until the next reset: QML may still hold its controller.
    std::unique_ptr<LiveHarness> _retired;
};

}  // namespace zentrik::testing
