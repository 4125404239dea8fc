/*
 * Forwards the client's operations to one mixer and one output backend, converting handles between
 * the two sets of types. A load checks that the mixer runs, reads its sample rate, decodes to that
 * rate in the background and then adds the buffer as a source. The handle of that source is what
 * play, stopSourceVoices and disposeSource take. init must therefore come before any load.
 */
#include "core/audio/system_soloud_client.h"

#include "async/run_in_background.h"
#include "core/audio/asset_bundle.h"
#include "mixer/decoder.h"

namespace zentrik {
namespace {

// Reverses the cast made in play: unsigned to signed and back keeps the bits, so even a value
// above the signed maximum survives the round trip.
zt::mixer::VoiceHandle voiceOf(SoLoudVoiceHandle voice) {
    return {static_cast<std::uint64_t>(voice.handle())};
}

}  // namespace

SystemSoLoudClient::SystemSoLoudClient(zt::mixer::Mixer &mixer, zt::mixer::OutputBackend &outputs)
    : _mixer(mixer), _outputs(outputs) {}

QCoro::Task<void> SystemSoLoudClient::init() {
    const AudioEngineConfig config;
    // No device id stands for the default output; changeDevice passes a specific one.
    _mixer.start(_outputs.createOutput(std::nullopt),
                 {static_cast<int>(config.sampleRate), static_cast<int>(config.channels),
                  static_cast<int>(config.bufferSize)});
    // The start has already run by here without suspending. Because this is a coroutine, an error
    // from it reaches the caller through the task.
    co_return;
}

void SystemSoLoudClient::deinit() {
    _mixer.stop();
}

bool SystemSoLoudClient::isInitialized() const {
    return _mixer.isRunning();
}

QCoro::Task<SoLoudSourceHandle> SystemSoLoudClient::loadAsset(std::string assetPath) {
    // Checked before the asset is read, so a stopped mixer fails without loading any bytes.
    _mixer.requireRunning();
    QByteArray bytes = loadAssetBytes(assetPath);
    co_return co_await _loadDecoded(std::move(bytes));
}

QCoro::Task<SoLoudSourceHandle> SystemSoLoudClient::loadFile(std::string path) {
    _mixer.requireRunning();
    // The rate is read before the background work and captured by value, so the worker does not
    // touch the mixer.
    const int rate = _mixer.format().sampleRate;
    auto decode = [path = std::move(path), rate] {
        return zt::mixer::toSampleBuffer(zt::mixer::decodeFile(path), rate);
    };
    auto buffer = co_await zt::async::runInBackground(std::move(decode));
    co_return SoLoudSourceHandle(_mixer.addSource(std::move(buffer)));
}

QCoro::Task<SoLoudSourceHandle> SystemSoLoudClient::loadBytes(std::string /*name*/, QByteArray bytes) {
    // The mixer keeps no names: the handle is what identifies the sound.
    _mixer.requireRunning();
    co_return co_await _loadDecoded(std::move(bytes));
}

QCoro::Task<SoLoudSourceHandle> SystemSoLoudClient::_loadDecoded(QByteArray bytes) {
    const int rate = _mixer.format().sampleRate;
    auto decode = [bytes = std::move(bytes), rate] {
        return zt::mixer::toSampleBuffer(zt::mixer::decodeBytes(bytes), rate);
    };
    // Only the finished buffer returns to the mixer: addSource runs after the await, not on the
    // worker thread.
    auto buffer = co_await zt::async::runInBackground(std::move(decode));
    co_return SoLoudSourceHandle(_mixer.addSource(std::move(buffer)));
}

QCoro::Task<SoLoudVoiceHandle> SystemSoLoudClient::play(SoLoudSourceHandle source, double volume, bool paused,
                                                        std::chrono::microseconds lateness) {
    const auto voice = _mixer.play(source.audioSource(), static_cast<float>(volume), paused, lateness);
    co_return SoLoudVoiceHandle(static_cast<std::int64_t>(voice.value));
}

void SystemSoLoudClient::setPause(SoLoudVoiceHandle voice, bool paused, std::chrono::microseconds lateness) {
    _mixer.setPaused(voiceOf(voice), paused, lateness);
}

void SystemSoLoudClient::seek(SoLoudVoiceHandle voice, std::chrono::microseconds position) {
    _mixer.seek(voiceOf(voice), position);
}

QCoro::Task<void> SystemSoLoudClient::stopSourceVoices(SoLoudSourceHandle source) {
    // A snapshot: voices that end meanwhile do not disturb the loop.
    const auto voices = _mixer.voicesOf(source.audioSource());
    for (const auto voice : voices) _mixer.stopVoice(voice);
    co_return;
}

bool SystemSoLoudClient::isValidVoiceHandle(SoLoudVoiceHandle voice) {
    return _mixer.isVoiceActive(voiceOf(voice));
}

void SystemSoLoudClient::disposeSource(SoLoudSourceHandle source) {
    _mixer.releaseSource(source.audioSource());
}

void SystemSoLoudClient::setGlobalVolume(double volume) {
    _mixer.setGlobalVolume(static_cast<float>(volume));
}

void SystemSoLoudClient::setLimiter(const AudioLimiterSettings &settings) {
    if (!_mixer.isLimiterActive()) _mixer.activateLimiter();
    // The six values are matched by position, so their order must follow the fields of the mixer's
    // settings type.
    _mixer.setLimiterSettings({settings.wet, settings.threshold, settings.outputCeiling, settings.kneeWidth,
                               settings.releaseTime, settings.attackTime});
}

std::vector<SoLoudPlaybackDevice> SystemSoLoudClient::listPlaybackDevices() {
    std::vector<SoLoudPlaybackDevice> devices;
    for (const auto &device : _outputs.listDevices())
        devices.push_back({device.id, device.name, device.isDefault});
    return devices;
}

void SystemSoLoudClient::changeDevice(const SoLoudPlaybackDevice &device) {
    // Checked first, so that no output is created when there is no running mixer to take it over.
    _mixer.requireRunning();
    _mixer.switchOutput(_outputs.createOutput(static_cast<int>(device.id)));
}

QCoro::Task<std::vector<float>> SystemSoLoudClient::readSamplesFromMemory(QByteArray bytes,
                                                                          std::int64_t count,
                                                                          double startSeconds,
                                                                          double endSeconds, bool average) {
    // There is no running check because the samples come from the bytes alone, and a waveform can
    // be read while the mixer is stopped. The closure owns the bytes for as long as the worker
    // needs them.
    auto read = [bytes = std::move(bytes), count, startSeconds, endSeconds, average] {
        return zt::mixer::readSamples(bytes, count, startSeconds, endSeconds, average);
    };
    co_return co_await zt::async::runInBackground(std::move(read));
}

}  // namespace zentrik
