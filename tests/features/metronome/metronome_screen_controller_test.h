#pragma once

// A metronome screen controller over fakes: engine, settings store with
// completions the test controls, fake time for tap tempo and its reset, and the
// real preset repository over a database in a temporary folder.

#include "core/timing/tap_tempo_detector.h"
#include "core/repositories/database_preset_repository.h"
#include "features/metronome/metronome_screen_controller.h"
#include "features/metronome/tap_tempo_reset_scheduler.h"

#include "db_test_support.h"
#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/fake_settings_repositories.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QJSEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zentrik::testing {

class MetronomeScreenControllerTest : public OpenDatabaseTest {
protected:
    // What a call from QML raises: the message of the JavaScript error, or "no error".
    std::string scriptError(const QString &call);
    // Brings the fake engine up and forgets that call.
    void startEngine();
    // The first argument of each recorded engine call of the operation.
    std::vector<std::string> engineCalls(const std::string &operation) const;
    MetronomeScreenState stateWith(MetronomeScreenStateChanges changes) const {
        return MetronomeScreenState::initial().copyWith(std::move(changes));
    }

    FakeClock clock;
    TapTempoDetector detector{clock};
    SystemTapTempoResetScheduler resetScheduler{clock};
    FakeAudioEngine engine;
    FakeMetronomeSettingsRepository settings;
    DatabasePresetRepository presets{database->presetDao()};
    MetronomeScreenController controller{engine, settings, presets, detector, resetScheduler};
    QSignalSpy stateChanges{&controller, &MetronomeScreenController::stateChanged};
    LogCapture log;

private:
    QJSEngine _scripts;
    bool _exposed = false;
};

}  // namespace zentrik::testing
