#pragma once

// The one audio output facade: every sound the user hears while the
// application runs goes through an IAudioEngine. UI thread only, but for
// outputFrames and the ScheduledClicks it hands out. Background operations
// (tasks) complete later with their value or their failure; the others act
// at once. Durations are microsecond-exact; volumes are linear.
//
// Frames: a sound that belongs to the click grid is placed on an absolute
// frame of the output's timeline (outputFrames) and handed over ahead of
// time; the mixer starts it exactly there, or at once and counted as late
// when it comes after its frame.

#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/click_sound_set.h"
#include "core/playback/click_sound_variant.h"
#include "core/playback/scheduled_clicks.h"
#include "core/playback/text_to_speech_voice.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// A backing-track voice that the engine has loaded, positioned and paused, so
// that its start on the click grid is one call. Its id is "linked-audio::"
// followed by the file path: one prepared voice per path.
class PreparedLinkedAudioHandle {
public:
    explicit PreparedLinkedAudioHandle(std::string id) : _id(std::move(id)) {}
    const std::string &id() const { return _id; }
    bool operator==(const PreparedLinkedAudioHandle &) const = default;

private:
    std::string _id;
};

class IAudioEngine {
public:
    virtual ~IAudioEngine() = default;

    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> dispose() = 0;
    virtual bool isInitialized() const = 0;

    virtual QCoro::Task<void> loadClickSoundSet(ClickSoundSet soundSet) = 0;
    virtual void selectClickSoundSet(ClickSoundSet soundSet) = 0;
    // Clamped to 0..1.
    virtual void setMasterVolume(double volume) = 0;
    // Clamped to 0..1.
    virtual void setClickChannelVolume(ClickSoundVariant variant, double volume) = 0;

    // Any thread: the frames the output device has consumed since the engine
    // started its output.
    virtual std::int64_t outputFrames() const = 0;
    // The clicks of the selected click sound set at the click channels'
    // gains as they are now, for the click engine's timing thread. StateError
    // "Click sound set X is not loaded." when the set is not; while the
    // engine does not run, clicks that start nothing.
    virtual std::shared_ptr<ScheduledClicks> scheduledClicks() = 0;

    // With `atFrame`, a tone or a file starts exactly at that output frame;
    // speech is spoken at once.
    virtual QCoro::Task<void> playCue(AudioCue cue, std::optional<std::int64_t> atFrame = std::nullopt) = 0;
    // Completes when the text has been spoken.
    virtual QCoro::Task<void> speakCue(std::string text, std::optional<std::string> voiceIdentifier) = 0;
    // The voices that carry an identifier.
    virtual QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() = 0;

    virtual QCoro::Task<void> preloadLinkedAudio(std::string filePath) = 0;
    // Completes once the voice runs, not when the file ends.
    virtual QCoro::Task<void> playLinkedAudio(std::string filePath, std::chrono::microseconds startOffset,
                                              double volume) = 0;
    virtual QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(
        std::string filePath, std::chrono::microseconds startOffset, double volume) = 0;
    // With `atFrame`, the track starts exactly at that output frame, so that
    // it shares the sample of the click on it.
    virtual QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                      std::optional<std::int64_t> atFrame = std::nullopt) = 0;
    virtual QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) = 0;
    // Whether the backing track started from the handle still sounds: false
    // once it has ended or been stopped, and for a handle never started.
    virtual bool isPreparedLinkedAudioPlaying(const PreparedLinkedAudioHandle &handle) = 0;

    // Every sound.
    virtual QCoro::Task<void> stop() = 0;
    // What one playback leaves sounding when the next begins: fades every
    // voice of linked files and cue sounds (prepared backing tracks among
    // them) to silence within a few milliseconds, so that nothing clicks,
    // and stops speech. Clicks play on.
    virtual QCoro::Task<void> stopLinkedAudioAndCues() = 0;
};

}  // namespace zentrik
