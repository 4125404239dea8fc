#pragma once

#include "core/playback/mixer_client.h"
#include "mixer/mixer.h"
#include "mixer/output.h"
#include "mixer/stream_reader.h"

namespace zentrik {

// MixerClient over libs/mixer: the one mixer of the process and the
// audio system whose devices it plays on (PortAudio in the application). It
// keeps no tables of its own; all state is in the mixer. Decoding runs on
// Qt's thread pool, and streamed voices are kept filled by the client's own
// reader thread. UI thread, but for the operations the interface opens
// to another thread.
class SystemMixerClient final : public MixerClient {
public:
    SystemMixerClient(zt::mixer::Mixer &mixer, zt::mixer::OutputBackend &outputs);

    QCoro::Task<void> init() override;
    void deinit() override;
    bool isInitialized() const override;

    QCoro::Task<zt::mixer::SourceHandle> loadAsset(std::string assetPath) override;
    QCoro::Task<std::shared_ptr<const zt::mixer::AudioFileSource>> openFile(std::string path) override;
    QCoro::Task<zt::mixer::SourceHandle> loadBytes(std::string name, QByteArray bytes) override;

    QCoro::Task<zt::mixer::VoiceHandle> play(zt::mixer::SourceHandle source, double volume,
                                             bool paused = false) override;
    QCoro::Task<zt::mixer::VoiceHandle> playAt(zt::mixer::SourceHandle source, double volume,
                                               std::int64_t frame) override;
    QCoro::Task<zt::mixer::VoiceHandle> playStream(std::shared_ptr<const zt::mixer::AudioFileSource> file,
                                                   std::chrono::microseconds offset, double volume) override;
    void setPause(zt::mixer::VoiceHandle voice, bool paused) override;
    void resumeAt(zt::mixer::VoiceHandle voice, std::int64_t frame) override;
    void stopVoice(zt::mixer::VoiceHandle voice, std::chrono::microseconds fade) override;
    QCoro::Task<void> stopSourceVoices(zt::mixer::SourceHandle source) override;
    QCoro::Task<void> fadeOutSourceVoices(zt::mixer::SourceHandle source,
                                          std::chrono::microseconds fade) override;
    bool isValidVoiceHandle(zt::mixer::VoiceHandle voice) override;
    void disposeSource(zt::mixer::SourceHandle source) override;

    std::int64_t renderedFrames() const override { return _mixer.renderedFrames(); }
    zt::mixer::ScheduledSource scheduledSource(zt::mixer::SourceHandle source) override;
    bool startAt(const zt::mixer::ScheduledSource &source, double volume, std::int64_t frame) override;
    void cancelScheduledStarts(bool silenceStarted) override;

    void setGlobalVolume(double volume) override;
    void setLimiter(const zt::mixer::LimiterSettings &settings) override;

    std::vector<zt::mixer::OutputDevice> listPlaybackDevices() override;
    void changeDevice(const zt::mixer::OutputDevice &device) override;

    QCoro::Task<std::vector<float>> readSamplesFromFile(std::string path, std::int64_t count,
                                                        double startSeconds, double endSeconds,
                                                        bool average) override;

private:
    QCoro::Task<zt::mixer::SourceHandle> _loadDecoded(QByteArray bytes);

    zt::mixer::Mixer &_mixer;
    zt::mixer::OutputBackend &_outputs;
    zt::mixer::StreamReader _streamReader;
};

}  // namespace zentrik
