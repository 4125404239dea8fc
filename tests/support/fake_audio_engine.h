#pragma once

#include "core/audio/audio_engine.h"
#include "support/manual_completion.h"

#include <memory>
#include <vector>

namespace zentrik::testing {

// An IAudioEngine that records what it is asked to do and plays nothing.
// Down until `initialized` is set. Click sound set loads complete at once,
// unless `holdClickSoundSetLoads` is set: then each waits for its completion in
// `clickSoundSetLoads`.
class FakeAudioEngine final : public IAudioEngine {
public:
    struct ClickSoundSetLoad {
        ClickSoundSet soundSet;
        std::shared_ptr<ManualCompletion> completion;
    };

    bool initialized = false;
    bool holdClickSoundSetLoads = false;
    std::vector<ClickSoundSetLoad> clickSoundSetLoads;
    std::vector<ClickSoundSet> selectedClickSoundSets;
    std::vector<double> masterVolumes;

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;
    bool isInitialized() const override { return initialized; }

    QCoro::Task<void> loadClickSoundSet(ClickSoundSet soundSet) override;
    void selectClickSoundSet(ClickSoundSet soundSet) override { selectedClickSoundSets.push_back(soundSet); }
    void setMasterVolume(double volume) override { masterVolumes.push_back(volume); }
    void setClickChannelVolume(ClickSoundVariant, double) override {}

    void playClick(AccentLevel, std::chrono::microseconds) override {}
    void playSubdivisionClick(std::chrono::microseconds) override {}

    QCoro::Task<void> playCue(AudioCue cue) override;
    QCoro::Task<void> speakCue(std::string text, std::optional<std::string> voiceIdentifier) override;
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override;

    QCoro::Task<void> preloadLinkedAudio(std::string filePath) override;
    QCoro::Task<void> playLinkedAudio(std::string filePath, std::chrono::microseconds startOffset,
                                      double volume) override;
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(std::string filePath,
                                                                      std::chrono::microseconds startOffset,
                                                                      double volume) override;
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle) override;
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) override;

    QCoro::Task<void> stop() override;
};

}  // namespace zentrik::testing
