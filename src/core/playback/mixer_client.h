#pragma once

// The audio engine's only way to the real-time mixer (libs/mixer): loaded
// sources and playing voices, named by the mixer's own handles.
//
// Threads: every operation is called on the UI thread unless its comment
// says otherwise. The mixer renders on its own audio thread and decodes away
// from the UI thread; background operations (tasks) resume on the UI thread.
// Mixer errors surface as they are; loading, playing, streaming, pausing,
// stopping and switching the device fail with the mixer's not-running error
// while it is not running.
//
// Memory: short sounds (clicks, cue tones, speech) are decoded whole into
// the mixer; audio files (backing tracks, file cues) are streamed: an opened
// file holds no decoded audio, and each voice of it decodes ahead into a ring
// of a few seconds on the client's reader thread, freed when the voice ends.
//
// Frames: sounds that belong to a grid start at an absolute frame of the
// output's timeline (renderedFrames), handed over ahead of time; one that
// comes after its frame starts at once and is counted as late.

#include "core/playback/audio_engine_config.h"
#include "mixer/audio_file_reader.h"
#include "mixer/handles.h"
#include "mixer/limiter.h"
#include "mixer/mixer.h"
#include "mixer/output.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentrik {

class MixerClient {
public:
    virtual ~MixerClient() = default;

    // Starts the mixer with AudioEngineConfig on the default output device.
    virtual QCoro::Task<void> init() = 0;
    // Stops every voice, frees every loaded sound, shuts the output down.
    virtual void deinit() = 0;
    virtual bool isInitialized() const = 0;

    // Decodes an asset of the application's asset bundle ("assets/...").
    virtual QCoro::Task<zt::mixer::SourceHandle> loadAsset(std::string assetPath) = 0;
    // Opens an audio file for streaming, on a worker thread: its header
    // checked, and a format the decoder cannot read converted by ffmpeg to a
    // temporary file first. Decodes nothing; works whether or not the mixer
    // runs. The file can be shared by any number of voices.
    virtual QCoro::Task<std::shared_ptr<const zt::mixer::AudioFileSource>> openFile(std::string path) = 0;
    // Decodes an encoded file held in memory, loaded under `name`.
    virtual QCoro::Task<zt::mixer::SourceHandle> loadBytes(std::string name, QByteArray bytes) = 0;

    // A new voice of the sound; completes once the mixer has created it.
    virtual QCoro::Task<zt::mixer::VoiceHandle> play(zt::mixer::SourceHandle source, double volume,
                                                     bool paused = false) = 0;
    // A new voice of the sound that starts exactly at output frame `frame`.
    virtual QCoro::Task<zt::mixer::VoiceHandle> playAt(zt::mixer::SourceHandle source, double volume,
                                                       std::int64_t frame) = 0;
    // A new paused voice that streams the file from `offset` (negative counts
    // as zero); completes once its first second is decoded, on a worker
    // thread, so that it starts at once (setPause, resumeAt) with no gap.
    virtual QCoro::Task<zt::mixer::VoiceHandle> playStream(
        std::shared_ptr<const zt::mixer::AudioFileSource> file, std::chrono::microseconds offset,
        double volume) = 0;
    virtual void setPause(zt::mixer::VoiceHandle voice, bool paused) = 0;
    // Resumes a paused voice exactly at output frame `frame`.
    virtual void resumeAt(zt::mixer::VoiceHandle voice, std::int64_t frame) = 0;
    // Ends the voice; a sounding one fades to silence over `fade` first.
    // Ignores a voice that has ended.
    virtual void stopVoice(zt::mixer::VoiceHandle voice, std::chrono::microseconds fade) = 0;
    // Stops the sound's voices playing at the call, one after the other.
    virtual QCoro::Task<void> stopSourceVoices(zt::mixer::SourceHandle source) = 0;
    // The same, each sounding voice fading to silence over `fade` first.
    virtual QCoro::Task<void> fadeOutSourceVoices(zt::mixer::SourceHandle source,
                                                  std::chrono::microseconds fade) = 0;
    // Whether the voice still plays (or waits paused); false once it has ended,
    // been stopped, or the mixer has stopped.
    virtual bool isValidVoiceHandle(zt::mixer::VoiceHandle voice) = 0;
    // Frees a sound that is played once (speech): no new voice of it starts,
    // its playing voices finish first. Ignores a sound of an earlier start.
    virtual void disposeSource(zt::mixer::SourceHandle source) = 0;

    // Any thread: the frames the output has asked for since the mixer
    // started (0 before it first runs).
    virtual std::int64_t renderedFrames() const = 0;
    // The sound as another thread starts it (startAt); it must never be
    // disposed of (disposeSource).
    virtual zt::mixer::ScheduledSource scheduledSource(zt::mixer::SourceHandle source) = 0;
    // One thread at a time other than the UI thread (the click engine's
    // timing thread), any time: a voice of the sound that starts exactly at
    // output frame `frame` and plays to its end. False when the mixer's
    // scheduling queue is full.
    virtual bool startAt(const zt::mixer::ScheduledSource &source, double volume, std::int64_t frame) = 0;
    // Every startAt voice whose frame has not come yet never sounds; with
    // `silenceStarted`, those sounding end too.
    virtual void cancelScheduledStarts(bool silenceStarted) = 0;

    // The factor on every voice.
    virtual void setGlobalVolume(double volume) = 0;
    // Activates the global limiter when it is not active, then sets its six
    // parameters.
    virtual void setLimiter(const zt::mixer::LimiterSettings &settings) = 0;

    // Works whether or not the mixer runs.
    virtual std::vector<zt::mixer::OutputDevice> listPlaybackDevices() = 0;
    // Moves the running output to the device; voices and sounds carry on.
    virtual void changeDevice(const zt::mixer::OutputDevice &device) = 0;

    // The mixer's sample reading, for the waveform of a linked file:
    // `count` points over the file at `path` from `startSeconds` to
    // `endSeconds` (negative: the end), each the mean absolute value of its
    // stretch when `average` is set. The file is read in one streaming pass
    // on a worker thread, in fixed memory whatever its length. Works whether
    // or not the mixer runs.
    virtual QCoro::Task<std::vector<float>> readSamplesFromFile(std::string path, std::int64_t count,
                                                                double startSeconds, double endSeconds,
                                                                bool average) = 0;
};

}  // namespace zentrik
