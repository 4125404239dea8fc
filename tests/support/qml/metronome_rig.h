#pragma once

#include "core/timing/tap_tempo_detector.h"
#include "features/metronome/metronome_preset_list.h"
#include "features/metronome/metronome_screen_controller.h"
#include "features/metronome/tap_tempo_reset_scheduler.h"
#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/fake_settings_repositories.h"
#include "support/in_memory_preset_repository.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

#include <memory>

namespace zentrik::testing {

// The real metronome controller and preset list over fakes (engine, settings
// store, preset store, time), for the metronome screen's Quick tests.
// reset() starts over with fresh objects.
class MetronomeRig final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zentrik::MetronomeScreenController *controller READ controller NOTIFY rebuilt)
    Q_PROPERTY(zentrik::MetronomePresetList *presetList READ presetList NOTIFY rebuilt)

public:
    explicit MetronomeRig(QObject *parent = nullptr);
    ~MetronomeRig() override;

    MetronomeScreenController *controller() const { return _parts->controller.get(); }
    MetronomePresetList *presetList() const { return _parts->presetList.get(); }

    Q_INVOKABLE void reset();
    // Stores a preset as if saved earlier (subdivision by name).
    Q_INVOKABLE void addPreset(const QString &id, const QString &name, int bpm, const QString &subdivision);
    // The stored presets' names, in the store's order.
    Q_INVOKABLE QStringList presetNames() const;
    Q_INVOKABLE QStringList presetIds() const;
    // Moves the fake time on (tap tempo measures it).
    Q_INVOKABLE void advance(int milliseconds) {
        _parts->clock.advance(std::chrono::milliseconds(milliseconds));
    }

signals:
    void rebuilt();

private:
    struct Parts {
        FakeClock clock;
        TapTempoDetector detector{clock};
        SystemTapTempoResetScheduler resetScheduler{clock};
        FakeAudioEngine engine;
        FakeMetronomeSettingsRepository settings;
        InMemoryPresetRepository presets;
        std::unique_ptr<MetronomeScreenController> controller;
        std::unique_ptr<MetronomePresetList> presetList;
    };
    std::unique_ptr<Parts> makeParts();

    std::unique_ptr<Parts> _parts;
    // The previous parts, kept until the next reset: QML may still hold them.
    std::unique_ptr<Parts> _retired;
};

}  // namespace zentrik::testing
