#pragma once

// The audio engine's only way to the low-latency audio library: loaded sounds
// and playing voices wrapped in two small handle types.
//
// Threads: every operation is called on the UI thread. The library mixes on
// its own audio thread and decodes away from the UI thread; background
// operations (tasks) resume on the UI thread. Library errors surface as they
// are; loading, playing, pausing, seeking, stopping and switching the device
// fail with the library's not-running error while it is not running.

#include "core/audio/audio_engine_config.h"
#include "mixer/handles.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zentrik {

// A sound loaded into the library; it lives until the library is de-initialised.
class SoLoudSourceHandle {
public:
    explicit SoLoudSourceHandle(zt::mixer::SourceHandle audioSource) : _audioSource(audioSource) {}
    zt::mixer::SourceHandle audioSource() const { return _audioSource; }
    bool operator==(const SoLoudSourceHandle &) const = default;

private:
    zt::mixer::SourceHandle _audioSource;
};

// A voice of the library; valid while it plays (a stale one is ignored).
class SoLoudVoiceHandle {
public:
    explicit SoLoudVoiceHandle(std::int64_t handle) : _handle(handle) {}
    std::int64_t handle() const { return _handle; }
    bool operator==(const SoLoudVoiceHandle &) const = default;

private:
    std::int64_t _handle;
};

// A playback device as the library enumerates it.
struct SoLoudPlaybackDevice {
    std::int64_t id;
    std::string name;
    bool isDefault;
    bool operator==(const SoLoudPlaybackDevice &) const = default;
};

class SoLoudClient {
public:
    virtual ~SoLoudClient() = default;

    // Starts the library with AudioEngineConfig on the default output device.
    virtual QCoro::Task<void> init() = 0;
    // Stops every voice, frees every loaded sound, shuts the output down.
    virtual void deinit() = 0;
    virtual bool isInitialized() const = 0;

    // Decodes an asset of the application's asset bundle ("assets/...").
    virtual QCoro::Task<SoLoudSourceHandle> loadAsset(std::string assetPath) = 0;
    // Reads and decodes a whole audio file into memory.
    virtual QCoro::Task<SoLoudSourceHandle> loadFile(std::string path) = 0;
    // Decodes an encoded file held in memory, loaded under `name`.
    virtual QCoro::Task<SoLoudSourceHandle> loadBytes(std::string name, QByteArray bytes) = 0;

    // A new voice of the sound; completes once the library has created it.
    // `lateness`: how long ago the voice was due; the library places it that
    // much earlier on its output timeline (clicks keep their grid).
    virtual QCoro::Task<SoLoudVoiceHandle> play(
        SoLoudSourceHandle source, double volume, bool paused = false,
        std::chrono::microseconds lateness = std::chrono::microseconds(0)) = 0;
    // `lateness` as for play: a resume that comes late keeps its place.
    virtual void setPause(SoLoudVoiceHandle voice, bool paused,
                          std::chrono::microseconds lateness = std::chrono::microseconds(0)) = 0;
    // Negative positions count as zero.
    virtual void seek(SoLoudVoiceHandle voice, std::chrono::microseconds position) = 0;
    // Stops the sound's voices playing at the call, one after the other.
    virtual QCoro::Task<void> stopSourceVoices(SoLoudSourceHandle source) = 0;
    // Whether the voice still plays (or waits paused); false once it has ended,
    // been stopped, or the library has stopped.
    virtual bool isValidVoiceHandle(SoLoudVoiceHandle voice) = 0;
    // Frees a sound that is played once (speech): no new voice of it starts,
    // its playing voices finish first. Ignores a sound of an earlier start.
    virtual void disposeSource(SoLoudSourceHandle source) = 0;

    // The factor on every voice.
    virtual void setGlobalVolume(double volume) = 0;
    // Activates the global limiter when it is not active, then sets its six
    // parameters.
    virtual void setLimiter(const AudioLimiterSettings &settings) = 0;

    // Works whether or not the library runs.
    virtual std::vector<SoLoudPlaybackDevice> listPlaybackDevices() = 0;
    // Moves the running output to the device; voices and sounds carry on.
    virtual void changeDevice(const SoLoudPlaybackDevice &device) = 0;

    // The library's sample reading, for the waveform of a linked file:
    // `count` points over an encoded file from `startSeconds` to `endSeconds`
    // (negative: the end), each the mean absolute value of its stretch when
    // `average` is set. Works whether or not the library runs.
    virtual QCoro::Task<std::vector<float>> readSamplesFromMemory(QByteArray bytes, std::int64_t count,
                                                                  double startSeconds, double endSeconds,
                                                                  bool average) = 0;
};

}  // namespace zentrik
