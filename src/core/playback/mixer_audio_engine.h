#pragma once

// The audio engine over the mixer client: click sound sets and cue tones
// loaded at start, clicks placed on frames by the click engine's timing
// thread, cues, spoken cues through the speech client, linked files and
// prepared backing tracks. UI thread, but for outputFrames and the scheduled
// clicks it hands out: the mixer renders on its own thread; the engine takes
// no locks.
//
// Memory. Clicks and cue tones stay decoded for the engine's life. Linked
// files (backing tracks, file cues, previews) are streamed: the engine keeps
// the files it opened for the songs ahead (at most kOpenFiles, the least
// recently used let go first), and each voice of one holds a ring of a few
// seconds that the mixer frees when the voice ends.

#include "core/playback/audio_engine.h"
#include "core/playback/audio_engine_config.h"
#include "core/playback/audio_playback_session.h"
#include "core/playback/click_channel_volume_profile.h"
#include "core/playback/mixer_client.h"
#include "core/playback/text_to_speech_client.h"

#include <QFuture>

#include <map>
#include <memory>

namespace zentrik {

// The sample a click of the accent plays; StateError "Muted accents should not
// be played." for mute.
ClickSoundVariant clickSoundVariantFor(AccentLevel accent);

class MixerAudioEngine final : public IAudioEngine {
public:
    // The linked files kept open: the backing tracks and cue files of the
    // playing song and of the songs a setlist preloads ahead of it (15). An
    // open file holds no samples; only a converted format keeps a temporary
    // copy on disk.
    static constexpr std::size_t kOpenFiles = 32;

    // The composition root passes a SystemMixerClient, a
    // SystemAudioPlaybackSession and a SystemTextToSpeechClient over
    // espeak-ng playing through the same client. Constructing touches neither
    // the mixer nor the session.
    MixerAudioEngine(std::shared_ptr<MixerClient> client, std::shared_ptr<AudioPlaybackSession> session,
                     std::unique_ptr<TextToSpeechClient> textToSpeech);
    ~MixerAudioEngine() override;
    MixerAudioEngine(const MixerAudioEngine &) = delete;
    MixerAudioEngine &operator=(const MixerAudioEngine &) = delete;

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;
    bool isInitialized() const override;

    QCoro::Task<void> loadClickSoundSet(ClickSoundSet soundSet) override;
    void selectClickSoundSet(ClickSoundSet soundSet) override;
    void setMasterVolume(double volume) override;
    void setClickChannelVolume(ClickSoundVariant variant, double volume) override;

    std::int64_t outputFrames() const override { return _client->renderedFrames(); }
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

    // Read back by the owner (and tests).
    ClickSoundSet currentSoundSet() const { return _currentSoundSet; }
    const ClickChannelVolumeProfile &clickVolumes() const { return _clickVolumes; }
    double masterVolume() const { return _masterVolume; }

private:
    using OpenFile = std::shared_ptr<const zt::mixer::AudioFileSource>;
    struct ResolvedVoiceSelection {
        std::string language;
        std::optional<TextToSpeechVoice> voice;
    };
    using ClickSources = std::map<ClickSoundVariant, zt::mixer::SourceHandle>;

    const ClickSources *_findClickSources(ClickSoundSet soundSet) const;
    QCoro::Task<void> _loadCueSources();
    // A voice of the source at once, or exactly at `atFrame`.
    QCoro::Task<zt::mixer::VoiceHandle> _start(zt::mixer::SourceHandle source, double volume,
                                               std::optional<std::int64_t> atFrame);
    QCoro::Task<void> _playFile(std::string filePath, std::chrono::microseconds startOffset, double volume,
                                std::optional<std::int64_t> atFrame);
    QCoro::Task<void> _ensureTextToSpeechReady();
    QCoro::Task<ResolvedVoiceSelection> _resolveVoiceSelection(std::optional<std::string> identifier);
    QCoro::Task<std::vector<TextToSpeechVoice>> _loadAvailableVoices();
    QCoro::Task<OpenFile> _openFile(std::string filePath);
    // A paused voice that streams the file from `startOffset`, first second decoded.
    QCoro::Task<zt::mixer::VoiceHandle> _streamFile(std::string filePath,
                                                    std::chrono::microseconds startOffset, double volume);
    // Ends every streamed voice, fading over `fade`.
    void _stopStreamedVoices(std::chrono::microseconds fade);

    std::shared_ptr<MixerClient> _client;
    std::unique_ptr<TextToSpeechClient> _textToSpeech;
    std::shared_ptr<AudioPlaybackSession> _session;
    // The start configuration (AudioEngineConfig) is the client's own.
    // Sets in load order; an inner map always holds all four variants.
    std::vector<std::pair<ClickSoundSet, ClickSources>> _clickSources;
    std::map<AudioCueType, zt::mixer::SourceHandle> _cueSources;
    // Opened linked files, the most recently used last.
    std::vector<std::pair<std::string, OpenFile>> _openFiles;
    // Opens in flight, shared by every request for the same path.
    std::map<std::string, std::shared_ptr<QFuture<OpenFile>>> _pendingOpens;
    // Every streamed voice started and not yet seen to end.
    std::vector<zt::mixer::VoiceHandle> _streamedVoices;
    // The paused voices of prepared handles, by handle id.
    std::map<std::string, zt::mixer::VoiceHandle> _preparedPlaybacks;
    // The voices started from prepared handles, by handle id, until they end.
    std::map<std::string, zt::mixer::VoiceHandle> _startedPlaybacks;
    std::map<std::optional<std::string>, ResolvedVoiceSelection> _voiceSelections;
    std::optional<std::vector<TextToSpeechVoice>> _availableVoices;
    bool _textToSpeechReady = false;
    ClickSoundSet _currentSoundSet = ClickSoundSet::tock;
    ClickChannelVolumeProfile _clickVolumes;
    double _masterVolume = 1.0;
};

}  // namespace zentrik
