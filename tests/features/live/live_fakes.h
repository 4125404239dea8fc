#pragma once

// What live playback reads from the metronome settings and the mixer, and a
// path repair that finds every file where its record says; set by the tests.

#include "core/files/linked_audio_path_repair_service.h"
#include "features/live/live_playback_sources.h"

namespace zentrik::testing {

class FakeMetronomeSettings final : public MetronomeSettingsSource {
public:
    MetronomeScreenState metronomeState() const override { return state; }
    std::optional<IntervalSettings> effectiveIntervalSettings() const override {
        return state.intervalSettings();
    }
    MetronomeScreenState state = MetronomeScreenState::initial();
};

class FakeMixerFactors final : public MixerVolumeFactors {
public:
    double songVolumeFactor() const override { return song; }
    double cueVolumeFactor() const override { return cue; }
    double transitionVolumeFactor() const override { return transition; }
    double song = 0.8;
    double cue = 0.8;
    double transition = 0.8;
};

class UnchangedPathRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override { co_return file; }
    bool fileExists(const std::string &) const override { return true; }
};

}  // namespace zentrik::testing
