#pragma once

// The audio engine's only way to the real-time mixer (libs/mixer): loaded
// sources and playing voices, named by the mixer's own handles.
//
// Threads: every operation is called on the UI thread. The mixer renders on
// its own audio thread and decodes away from the UI thread; background
// operations (tasks) resume on the UI thread. Mixer errors surface as they
// are; loading, playing, pausing, seeking, stopping and switching the device
// fail with the mixer's not-running error while it is not running.

#include "core/playback/audio_engine_config.h"
#include "mixer/handles.h"
#include "mixer/limiter.h"
#include "mixer/output.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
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
    // Reads and decodes a whole audio file into memory.
    virtual QCoro::Task<zt::mixer::SourceHandle> loadFile(std::string path) = 0;
    // Decodes an encoded file held in memory, loaded under `name`.
    virtual QCoro::Task<zt::mixer::SourceHandle> loadBytes(std::string name, QByteArray bytes) = 0;

    // A new voice of the sound; completes once the mixer has created it.
    // `lateness`: how long ago the voice was due; the mixer places it that
    // much earlier on its output timeline (clicks keep their grid).
    virtual QCoro::Task<zt::mixer::VoiceHandle> play(
        zt::mixer::SourceHandle source, double volume, bool paused = false,
        std::chrono::microseconds lateness = std::chrono::microseconds(0)) = 0;
    // `lateness` as for play: a resume that comes late keeps its place.
    virtual void setPause(zt::mixer::VoiceHandle voice, bool paused,
                          std::chrono::microseconds lateness = std::chrono::microseconds(0)) = 0;
    // Negative positions count as zero.
    virtual void seek(zt::mixer::VoiceHandle voice, std::chrono::microseconds position) = 0;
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
