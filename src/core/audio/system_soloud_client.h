#pragma once

#include "core/audio/soloud_client.h"
#include "mixer/mixer.h"
#include "mixer/output.h"

namespace zentrik {

// SoLoudClient over our mixer library: the one mixer of the process and the
// audio system whose devices it plays on (PortAudio in the application). It
// keeps no tables of its own; all state is in the mixer. Decoding runs on
// Qt's thread pool. UI thread.
class SystemSoLoudClient final : public SoLoudClient {
public:
    SystemSoLoudClient(zt::mixer::Mixer &mixer, zt::mixer::OutputBackend &outputs);

    QCoro::Task<void> init() override;
    void deinit() override;
    bool isInitialized() const override;

    QCoro::Task<SoLoudSourceHandle> loadAsset(std::string assetPath) override;
    QCoro::Task<SoLoudSourceHandle> loadFile(std::string path) override;
    QCoro::Task<SoLoudSourceHandle> loadBytes(std::string name, QByteArray bytes) override;

    QCoro::Task<SoLoudVoiceHandle> play(
        SoLoudSourceHandle source, double volume, bool paused = false,
        std::chrono::microseconds lateness = std::chrono::microseconds(0)) override;
    void setPause(SoLoudVoiceHandle voice, bool paused,
                  std::chrono::microseconds lateness = std::chrono::microseconds(0)) override;
    void seek(SoLoudVoiceHandle voice, std::chrono::microseconds position) override;
    QCoro::Task<void> stopSourceVoices(SoLoudSourceHandle source) override;
    bool isValidVoiceHandle(SoLoudVoiceHandle voice) override;
    void disposeSource(SoLoudSourceHandle source) override;

    void setGlobalVolume(double volume) override;
    void setLimiter(const AudioLimiterSettings &settings) override;

    std::vector<SoLoudPlaybackDevice> listPlaybackDevices() override;
    void changeDevice(const SoLoudPlaybackDevice &device) override;

    QCoro::Task<std::vector<float>> readSamplesFromMemory(QByteArray bytes, std::int64_t count,
                                                          double startSeconds, double endSeconds,
                                                          bool average) override;

private:
    QCoro::Task<SoLoudSourceHandle> _loadDecoded(QByteArray bytes);

    zt::mixer::Mixer &_mixer;
    zt::mixer::OutputBackend &_outputs;
};

}  // namespace zentrik
