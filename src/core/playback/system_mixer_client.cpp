#include "core/playback/system_mixer_client.h"

#include "async/run_in_background.h"
#include "core/playback/asset_bundle.h"
#include "mixer/audio_file_reader.h"
#include "mixer/decoder.h"

namespace zentrik {

SystemMixerClient::SystemMixerClient(zt::mixer::Mixer &mixer, zt::mixer::OutputBackend &outputs)
    : _mixer(mixer), _outputs(outputs) {}

QCoro::Task<void> SystemMixerClient::init() {
    const AudioEngineConfig config;
    _mixer.start(_outputs.createOutput(std::nullopt),
                 {static_cast<int>(config.sampleRate), static_cast<int>(config.channels),
                  static_cast<int>(config.bufferSize)});
    co_return;
}

void SystemMixerClient::deinit() {
    _mixer.stop();
}

bool SystemMixerClient::isInitialized() const {
    return _mixer.isRunning();
}

QCoro::Task<zt::mixer::SourceHandle> SystemMixerClient::loadAsset(std::string assetPath) {
    _mixer.requireRunning();
    QByteArray bytes = loadAssetBytes(assetPath);
    co_return co_await _loadDecoded(std::move(bytes));
}

QCoro::Task<zt::mixer::SourceHandle> SystemMixerClient::loadFile(std::string path) {
    _mixer.requireRunning();
    const int rate = _mixer.format().sampleRate;
    auto decode = [path = std::move(path), rate] {
        return zt::mixer::toSampleBuffer(zt::mixer::decodeFile(path), rate);
    };
    auto buffer = co_await zt::async::runInBackground(std::move(decode));
    co_return _mixer.addSource(std::move(buffer));
}

QCoro::Task<zt::mixer::SourceHandle> SystemMixerClient::loadBytes(std::string /*name*/, QByteArray bytes) {
    // The mixer keeps no names: the handle is what identifies the sound.
    _mixer.requireRunning();
    co_return co_await _loadDecoded(std::move(bytes));
}

QCoro::Task<zt::mixer::SourceHandle> SystemMixerClient::_loadDecoded(QByteArray bytes) {
    const int rate = _mixer.format().sampleRate;
    auto decode = [bytes = std::move(bytes), rate] {
        return zt::mixer::toSampleBuffer(zt::mixer::decodeBytes(bytes), rate);
    };
    auto buffer = co_await zt::async::runInBackground(std::move(decode));
    co_return _mixer.addSource(std::move(buffer));
}

QCoro::Task<zt::mixer::VoiceHandle> SystemMixerClient::play(zt::mixer::SourceHandle source, double volume,
                                                            bool paused) {
    co_return _mixer.play(source, static_cast<float>(volume), paused);
}

QCoro::Task<zt::mixer::VoiceHandle> SystemMixerClient::playAt(zt::mixer::SourceHandle source, double volume,
                                                              std::int64_t frame) {
    co_return _mixer.playAt(source, static_cast<float>(volume), frame);
}

void SystemMixerClient::setPause(zt::mixer::VoiceHandle voice, bool paused) {
    _mixer.setPaused(voice, paused);
}

void SystemMixerClient::resumeAt(zt::mixer::VoiceHandle voice, std::int64_t frame) {
    _mixer.resumeAt(voice, frame);
}

zt::mixer::ScheduledSource SystemMixerClient::scheduledSource(zt::mixer::SourceHandle source) {
    return _mixer.scheduledSource(source);
}

bool SystemMixerClient::startAt(const zt::mixer::ScheduledSource &source, double volume, std::int64_t frame) {
    return _mixer.startAt(source, static_cast<float>(volume), frame);
}

void SystemMixerClient::cancelScheduledStarts(bool silenceStarted) {
    _mixer.cancelScheduledStarts(silenceStarted);
}

void SystemMixerClient::seek(zt::mixer::VoiceHandle voice, std::chrono::microseconds position) {
    _mixer.seek(voice, position);
}

QCoro::Task<void> SystemMixerClient::stopSourceVoices(zt::mixer::SourceHandle source) {
    // A snapshot: voices that end meanwhile do not disturb the loop.
    const auto voices = _mixer.voicesOf(source);
    for (const auto voice : voices) _mixer.stopVoice(voice);
    co_return;
}

QCoro::Task<void> SystemMixerClient::fadeOutSourceVoices(zt::mixer::SourceHandle source,
                                                         std::chrono::microseconds fade) {
    const auto voices = _mixer.voicesOf(source);
    for (const auto voice : voices) _mixer.stopVoice(voice, fade);
    co_return;
}

bool SystemMixerClient::isValidVoiceHandle(zt::mixer::VoiceHandle voice) {
    return _mixer.isVoiceActive(voice);
}

void SystemMixerClient::disposeSource(zt::mixer::SourceHandle source) {
    _mixer.releaseSource(source);
}

void SystemMixerClient::setGlobalVolume(double volume) {
    _mixer.setGlobalVolume(static_cast<float>(volume));
}

void SystemMixerClient::setLimiter(const zt::mixer::LimiterSettings &settings) {
    if (!_mixer.isLimiterActive()) _mixer.activateLimiter();
    _mixer.setLimiterSettings(settings);
}

std::vector<zt::mixer::OutputDevice> SystemMixerClient::listPlaybackDevices() {
    return _outputs.listDevices();
}

void SystemMixerClient::changeDevice(const zt::mixer::OutputDevice &device) {
    _mixer.requireRunning();
    _mixer.switchOutput(_outputs.createOutput(device.id));
}

QCoro::Task<std::vector<float>> SystemMixerClient::readSamplesFromFile(std::string path, std::int64_t count,
                                                                       double startSeconds, double endSeconds,
                                                                       bool average) {
    auto read = [path = std::move(path), count, startSeconds, endSeconds, average] {
        return zt::mixer::readSamples(path, count, startSeconds, endSeconds, average);
    };
    co_return co_await zt::async::runInBackground(std::move(read));
}

}  // namespace zentrik
