#pragma once

#include "channel/binary_messenger.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// Holds the first request to quit (the last window closed, Cmd-Q,
// QCoreApplication::quit) and asks App to shut down over the lifecycle
// channel; the process leaves its event loop with status 0 on App's answer,
// whatever it is, or when the wait has run out, whichever comes first. Later
// requests while it waits change nothing. Installed on the application.
class QuitHandshake : public QObject {
public:
    static constexpr std::chrono::milliseconds answerTimeout{2000};

    explicit QuitHandshake(zt::channel::BinaryMessenger &messenger);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void askAppToShutDown();
    void terminate();

    zt::channel::BinaryMessenger &_messenger;
    QTimer _fallback;
    bool _asked = false;
};
