/*
 * Provides a playback session and a foreground service that do nothing on the platform. The test
 * drives the session through interrupt() and watches the service through its stop count and gate.
 */
#pragma once

#include "core/playback/audio_playback_session.h"
#include "core/playback/foreground_playback_service.h"
#include "support/operation_gate.h"

namespace zentrik::testing {

// A session whose interruptions the test raises.
class FakeAudioPlaybackSession final : public AudioPlaybackSession {
public:
    QCoro::Task<void> configureForPlayback() override { co_return; }
    QCoro::Task<void> activate() override { co_return; }
    void setInterruptionHandler(AudioInterruptionHandler handler) override { _handler = std::move(handler); }
    bool hasInterruptionHandler() const override { return static_cast<bool>(_handler); }

    // Runs the handler before returning, always with the same reason; without a handler it does
    // nothing.
    void interrupt(bool began) {
        if (_handler) _handler(began, AudioInterruptionReason::externalInterruption);
    }

private:
    AudioInterruptionHandler _handler;
};

class FakeForegroundPlaybackService final : public ForegroundPlaybackService {
public:
    QCoro::Task<void> start() override { co_return; }
    QCoro::Task<void> stop() override {
        // Counted before the gate, so a stop that is held or fails is included.
        ++stopCount;
        co_await gate.enter();
    }
    OperationGate gate;
    int stopCount = 0;
};

}  // namespace zentrik::testing
