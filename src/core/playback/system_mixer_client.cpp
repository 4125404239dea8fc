/*
 * Carries playback requests to a mixer and an output backend, both held by reference and so
 * required to outlive the client. Encoded bytes go from loadAsset or loadBytes through
 * _loadDecoded, which decodes them in the background and registers the result; the handle it
 * returns is what play, playAt and scheduledSource take. A streamed file goes from openFile to
 * playStream, which prepares a stream in the background and hands it first to the mixer, then to
 * the stream reader. Loading, streaming and changing the device demand a running mixer, so init
 * comes before them.
 */
#include "core/playback/system_mixer_client.h"

#include "async/run_in_background.h"
#include "core/playback/asset_bundle.h"
#include "mixer/audio_file_reader.h"
#include "mixer/audio_stream.h"
#include "mixer/decoder.h"

namespace zentrik {
namespace {

// A streamed voice's ring: enough that the reader thread, topping it up every
// few milliseconds, stays far ahead even when the disk stalls for a moment.
constexpr std::chrono::seconds kStreamAhead(4);
// What is decoded before a streamed voice may start.
constexpr std::chrono::seconds kStreamPreroll(1);

}  // namespace

// Stores the two references and starts nothing; the mixer gets its output in init.
SystemMixerClient::SystemMixerClient(zt::mixer::Mixer &mixer, zt::mixer::OutputBackend &outputs)
    : _mixer(mixer), _outputs(outputs) {}

QCoro::Task<void> SystemMixerClient::init() {
    const AudioEngineConfig config;
    // No device id is given here, while changeDevice passes one. A QCoro task runs eagerly, so
    // this call has been made by the time init returns its task, but an exception from it surfaces
    // only when the task is awaited.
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
    // Checked before the asset is read, because _loadDecoded takes its sample rate from the
    // mixer's format.
    _mixer.requireRunning();
    QByteArray bytes = loadAssetBytes(assetPath);
    co_return co_await _loadDecoded(std::move(bytes));
}

QCoro::Task<std::shared_ptr<const zt::mixer::AudioFileSource>> SystemMixerClient::openFile(std::string path) {
    // The job owns the path, so it borrows nothing from this coroutine's frame while running on
    // another thread.
    auto open = [path = std::move(path)] { return zt::mixer::AudioFileSource::open(path); };
    co_return co_await zt::async::runInBackground(std::move(open));
}

QCoro::Task<zt::mixer::VoiceHandle> SystemMixerClient::playStream(
    std::shared_ptr<const zt::mixer::AudioFileSource> file, std::chrono::microseconds offset, double volume) {
    _mixer.requireRunning();
    // Read before the work moves to the background, so that the job carries a plain number and
    // never touches the mixer.
    const int rate = _mixer.format().sampleRate;
    auto prepare = [file = std::move(file), rate, offset] {
        // Whole seconds first, so that an offset near the top of the range cannot overflow.
        const auto frames = [rate](std::chrono::microseconds time) {
            // A negative offset counts as zero and starts the stream at frame 0.
            const std::int64_t micros = std::max<std::int64_t>(0, time.count());
            // At 44,100 Hz an offset of 2,500,000 microseconds gives 2 * 44,100 = 88,200 frames
            // for the whole seconds and 500,000 * 44,100 / 1,000,000 = 22,050 for the rest,
            // 110,250 in all. A fraction of a frame is dropped.
            return micros / 1'000'000 * rate + micros % 1'000'000 * rate / 1'000'000;
        };
        // At 44,100 Hz the last two arguments are 176,400 frames for the ring and 44,100 for the
        // preroll.
        return std::make_shared<zt::mixer::AudioStream>(file, rate, frames(offset), frames(kStreamAhead),
                                                        frames(kStreamPreroll));
    };
    const auto stream = co_await zt::async::runInBackground(std::move(prepare));
    const auto voice = _mixer.playStream(stream, static_cast<float>(volume), true);
    // Added only after the mixer has taken the stream: if playStream throws, the reader is not
    // left filling a ring that no voice plays.
    _streamReader.add(stream);
    co_return voice;
}

QCoro::Task<zt::mixer::SourceHandle> SystemMixerClient::loadBytes(std::string /*name*/, QByteArray bytes) {
    // The mixer keeps no names: the handle is what identifies the sound.
    _mixer.requireRunning();
    co_return co_await _loadDecoded(std::move(bytes));
}

// Shared end of loadAsset and loadBytes. It does not check the mixer itself, so a new caller must
// call requireRunning first as those two do.
QCoro::Task<zt::mixer::SourceHandle> SystemMixerClient::_loadDecoded(QByteArray bytes) {
    const int rate = _mixer.format().sampleRate;
    // The bytes move into the job, which keeps them alive for as long as decoding takes.
    auto decode = [bytes = std::move(bytes), rate] {
        return zt::mixer::toSampleBuffer(zt::mixer::decodeBytes(bytes), rate);
    };
    auto buffer = co_await zt::async::runInBackground(std::move(decode));
    // Reached only with a finished buffer: when decoding fails and the await throws, the mixer
    // gains no source.
    co_return _mixer.addSource(std::move(buffer));
}

QCoro::Task<zt::mixer::VoiceHandle> SystemMixerClient::play(zt::mixer::SourceHandle source, double volume,
                                                            bool paused) {
    // Nothing is awaited, so the mixer has been called before the task is returned; a failure
    // still waits in the task until someone awaits it.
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

// A plain call rather than a coroutine: the caller gets the mixer's answer at once, and an
// exception leaves directly instead of through a task. The source is one obtained earlier from
// scheduledSource.
bool SystemMixerClient::startAt(const zt::mixer::ScheduledSource &source, double volume, std::int64_t frame) {
    return _mixer.startAt(source, static_cast<float>(volume), frame);
}

void SystemMixerClient::cancelScheduledStarts(bool silenceStarted) {
    _mixer.cancelScheduledStarts(silenceStarted);
}

void SystemMixerClient::stopVoice(zt::mixer::VoiceHandle voice, std::chrono::microseconds fade) {
    _mixer.stopVoice(voice, fade);
}

QCoro::Task<void> SystemMixerClient::stopSourceVoices(zt::mixer::SourceHandle source) {
    // A snapshot: voices that end meanwhile do not disturb the loop.
    const auto voices = _mixer.voicesOf(source);
    // No fade is passed, unlike in fadeOutSourceVoices. A source without voices makes this loop do
    // nothing.
    for (const auto voice : voices) _mixer.stopVoice(voice);
    co_return;
}

QCoro::Task<void> SystemMixerClient::fadeOutSourceVoices(zt::mixer::SourceHandle source,
                                                         std::chrono::microseconds fade) {
    const auto voices = _mixer.voicesOf(source);
    // Each voice gets the same fade length. The task completes when the last of these calls
    // returns and does not await the end of the fades.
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
    // Activated before the settings are applied, and only when inactive, so later calls just
    // change the settings. Nothing in this client switches the limiter off again.
    if (!_mixer.isLimiterActive()) _mixer.activateLimiter();
    _mixer.setLimiterSettings(settings);
}

std::vector<zt::mixer::OutputDevice> SystemMixerClient::listPlaybackDevices() {
    return _outputs.listDevices();
}

void SystemMixerClient::changeDevice(const zt::mixer::OutputDevice &device) {
    _mixer.requireRunning();
    // The new output is created before switchOutput is entered, so if creation throws, the mixer
    // is never asked to leave its present device.
    _mixer.switchOutput(_outputs.createOutput(device.id));
}

QCoro::Task<std::vector<float>> SystemMixerClient::readSamplesFromFile(std::string path, std::int64_t count,
                                                                       double startSeconds, double endSeconds,
                                                                       bool average) {
    // Uses neither the mixer nor the outputs, so it works before init and after deinit as well.
    auto read = [path = std::move(path), count, startSeconds, endSeconds, average] {
        return zt::mixer::readSamples(path, count, startSeconds, endSeconds, average);
    };
    co_return co_await zt::async::runInBackground(std::move(read));
}

}  // namespace zentrik
