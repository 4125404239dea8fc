#pragma once

#include "async/clock.h"
#include "core/playback/audio_engine.h"
#include "support/operation_gate.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zentrik::testing {

// One call of the engine: the operation's name and its arguments as text
// (enumerations by value name, volumes as formatDouble gives them, durations
// in microseconds, an absent value as "none").
struct AudioEngineCall {
    std::string operation;
    std::vector<std::string> arguments;
    bool operator==(const AudioEngineCall &) const = default;
};

// An IAudioEngine that records every call in order and keeps the state that
// callers rely on: up or down, the selected click sound set, master and
// click-channel volumes (clamped), and the prepared backing-track voices
// (prepare, then play once or release). Speech completes only when the test
// calls finishSpeech(). Any operation can be held or made to fail through
// gate(operation name); the call is recorded before it waits or fails.
//
// With a clock set, the output plays 44.1 kHz frames on it, and a sound
// placed on a frame (a scheduled click, "playClick" or
// "playSubdivisionClick"; a cue or backing track given a frame) is recorded at
// that frame's time rather than at its call. A cancel of the scheduled clicks
// drops the clicks whose frame has not come yet, and stop() every sound whose
// frame has not come yet: the calls show what sounds when.
class FakeAudioEngine final : public IAudioEngine {
public:
    FakeAudioEngine();

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;
    bool isInitialized() const override { return _initialized; }

    QCoro::Task<void> loadClickSoundSet(ClickSoundSet soundSet) override;
    void selectClickSoundSet(ClickSoundSet soundSet) override;
    void setMasterVolume(double volume) override;
    void setClickChannelVolume(ClickSoundVariant variant, double volume) override;

    std::int64_t outputFrames() const override;
    std::shared_ptr<ScheduledClicks> scheduledClicks() override;

    QCoro::Task<void> playCue(AudioCue cue, std::optional<std::int64_t> atFrame = std::nullopt) override;
    QCoro::Task<void> speakCue(std::string text, std::optional<std::string> voiceIdentifier) override;
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override;

    QCoro::Task<void> preloadLinkedAudio(std::string filePath) override;
    QCoro::Task<void> playLinkedAudio(std::string filePath, std::chrono::microseconds startOffset,
                                      double volume) override;
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(std::string filePath,
                                                                      std::chrono::microseconds startOffset,
                                                                      double volume) override;
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                              std::optional<std::int64_t> atFrame = std::nullopt) override;
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) override;
    bool isPreparedLinkedAudioPlaying(const PreparedLinkedAudioHandle &handle) override;

    QCoro::Task<void> stop() override;
    QCoro::Task<void> stopLinkedAudioAndCues() override;

    // What the test controls.
    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    // Lets the oldest speech still being spoken complete (speakCue is held
    // from the start; gate("speakCue").proceed() lets speech end at once).
    void finishSpeech() { gate("speakCue").release(); }
    std::size_t speechInProgress() { return gate("speakCue").heldCount(); }
    void setVoices(std::vector<TextToSpeechVoice> voices) { _voices = std::move(voices); }

    // What the test observes.
    const std::vector<AudioEngineCall> &calls() const { return _calls; }
    // With a clock set, each call is also stamped with its time (in
    // microseconds; a sound placed on a frame, with the frame's time), so
    // that tests can read the calls as a timeline.
    void setClock(const zt::async::Clock *clock) { _clock = clock; }
    const std::vector<std::int64_t> &callTimes() const { return _callTimes; }
    // The frames of the calls (-1 for those not placed on one).
    const std::vector<std::int64_t> &callFrames() const { return _callFrames; }
    // The names of the recorded calls, in order.
    std::vector<std::string> operations() const;
    void clearCalls() {
        _calls.clear();
        _callTimes.clear();
    }
    ClickSoundSet selectedClickSoundSet() const { return _clickSoundSet; }
    double masterVolume() const { return _masterVolume; }
    double clickChannelVolume(ClickSoundVariant variant) const { return _channelVolumes.at(variant); }
    const std::set<ClickSoundSet> &loadedClickSoundSets() const { return _loadedSets; }
    // Ids of the voices prepared and neither played nor released.
    std::set<std::string> preparedVoices() const;
    // Ids of the prepared voices that were started.
    const std::vector<std::string> &playedPreparedVoices() const { return _playedPrepared; }
    // Ids of the started prepared voices that still sound: until the test
    // ends them (their file is over), or a stop silences them.
    const std::set<std::string> &soundingPreparedVoices() const { return _sounding; }
    void endPreparedVoice(const std::string &id) { _sounding.erase(id); }

private:
    class RecordingScheduledClicks;

    void record(std::string operation, std::vector<std::string> arguments = {},
                std::optional<std::int64_t> frame = std::nullopt);
    // Drops the calls placed on a frame that has not come yet, of the operations given or of all.
    void dropUnsounded(const std::vector<std::string> &operations = {});
    void requireInitialized() const;

    OperationGates _gates;
    std::vector<AudioEngineCall> _calls;
    std::vector<std::int64_t> _callTimes;
    std::vector<std::int64_t> _callFrames;
    const zt::async::Clock *_clock = nullptr;
    bool _initialized = false;
    ClickSoundSet _clickSoundSet = ClickSoundSet::tock;
    double _masterVolume = 1.0;
    std::map<ClickSoundVariant, double> _channelVolumes;
    std::set<ClickSoundSet> _loadedSets;
    std::map<std::string, PreparedLinkedAudioHandle> _prepared;  // by file path
    std::vector<std::string> _playedPrepared;
    std::set<std::string> _sounding;
    std::vector<TextToSpeechVoice> _voices;
};

}  // namespace zentrik::testing
