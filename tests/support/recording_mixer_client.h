/*
 * Wraps a MixerClient and adds a line to `calls` before it passes a call on, so the list shows the
 * order of requests even when one fails or is still in flight. Plays take two more steps:
 * refuseWhenAsked may throw before the real client is reached, and remember keeps the handle that
 * comes back. Queries such as isInitialized and renderedFrames, and also readSamplesFromFile, pass
 * through without a line. Nothing is locked, so calls must not overlap on several threads.
 */
#pragma once

#include "core/playback/mixer_client.h"
#include "mixer/error.h"

#include <QCoro/QCoroTimer>

#include <string>
#include <vector>

namespace zentrik::testing {

// Passes every call to the real client and notes it as a line ("play 0.5
// paused"), so that tests see what the engine asked of the mixer. Plays or
// asset loads can be made to fail.
class RecordingMixerClient final : public MixerClient {
public:
    // Keeps a reference only, so the real client must outlive this object.
    explicit RecordingMixerClient(MixerClient &inner) : _inner(inner) {}

    QCoro::Task<void> init() override {
        note("init");
        co_await _inner.init();
    }
    void deinit() override {
        note("deinit");
        _inner.deinit();
    }
    bool isInitialized() const override { return _inner.isInitialized(); }

    QCoro::Task<zt::mixer::SourceHandle> loadAsset(std::string assetPath) override {
        note("loadAsset " + assetPath);
        // The size is checked first because find reports an empty text in every path, which would
        // fail every load. A failed load keeps its line but never reaches the real client.
        if (failAssetsContaining.size() > 0 && assetPath.find(failAssetsContaining) != std::string::npos)
            throw zt::mixer::Error("Undecodable audio: " + assetPath);
        co_return co_await _inner.loadAsset(std::move(assetPath));
    }
    QCoro::Task<std::shared_ptr<const zt::mixer::AudioFileSource>> openFile(std::string path) override {
        note("openFile " + path);
        // Always completes later, however fast the file fails or opens, so
        // that opens are in flight while later requests come.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return co_await _inner.openFile(std::move(path));
    }
    QCoro::Task<zt::mixer::SourceHandle> loadBytes(std::string name, QByteArray bytes) override {
        note("loadBytes " + name);
        co_return co_await _inner.loadBytes(std::move(name), std::move(bytes));
    }
    QCoro::Task<zt::mixer::VoiceHandle> play(zt::mixer::SourceHandle source, double volume,
                                             bool paused) override {
        note("play " + number(volume) + (paused ? " paused" : ""));
        // Thrown inside the coroutine, so the error reaches the caller when it awaits the task.
        // The line stays in `calls`, and `voices` gets no entry.
        refuseWhenAsked();
        co_return remember(co_await _inner.play(source, volume, paused));
    }
    QCoro::Task<zt::mixer::VoiceHandle> playAt(zt::mixer::SourceHandle source, double volume,
                                               std::int64_t frame) override {
        // Starts with "play" like the lines of play and playStream, so callsStartingWith("play")
        // finds all three. Volume 0.5 at frame 22050 reads "play 0.5 at 22050".
        note("play " + number(volume) + " at " + std::to_string(frame));
        refuseWhenAsked();
        co_return remember(co_await _inner.playAt(source, volume, frame));
    }
    QCoro::Task<zt::mixer::VoiceHandle> playStream(std::shared_ptr<const zt::mixer::AudioFileSource> file,
                                                   std::chrono::microseconds offset, double volume) override {
        // The offset is written in microseconds and only above zero: volume 1 from 1.5 seconds
        // reads "playStream 1 from 1500000".
        note("playStream " + number(volume) +
             (offset.count() > 0 ? " from " + std::to_string(offset.count()) : ""));
        refuseWhenAsked();
        co_return remember(co_await _inner.playStream(std::move(file), offset, volume));
    }
    void setPause(zt::mixer::VoiceHandle voice, bool paused) override {
        // The prefix "resume" also matches the lines of resumeAt, which go on with " at" and the
        // frame.
        note(paused ? "pause" : "resume");
        _inner.setPause(voice, paused);
    }
    void resumeAt(zt::mixer::VoiceHandle voice, std::int64_t frame) override {
        note("resume at " + std::to_string(frame));
        _inner.resumeAt(voice, frame);
    }
    void stopVoice(zt::mixer::VoiceHandle voice, std::chrono::microseconds fade) override {
        // A fade of 20 milliseconds reads "stopVoice fading 20000"; without a fade the line is
        // just "stopVoice".
        note("stopVoice" + (fade.count() > 0 ? " fading " + std::to_string(fade.count()) : std::string()));
        _inner.stopVoice(voice, fade);
    }
    QCoro::Task<void> stopSourceVoices(zt::mixer::SourceHandle source) override {
        note("stopSourceVoices");
        co_await _inner.stopSourceVoices(source);
    }
    QCoro::Task<void> fadeOutSourceVoices(zt::mixer::SourceHandle source,
                                          std::chrono::microseconds fade) override {
        // Unlike in stopVoice, the fade is written even when it is zero.
        note("fadeOutSourceVoices " + std::to_string(fade.count()));
        co_await _inner.fadeOutSourceVoices(source, fade);
    }
    bool isValidVoiceHandle(zt::mixer::VoiceHandle voice) override {
        return _inner.isValidVoiceHandle(voice);
    }
    void disposeSource(zt::mixer::SourceHandle source) override {
        note("disposeSource");
        _inner.disposeSource(source);
    }
    std::int64_t renderedFrames() const override { return _inner.renderedFrames(); }
    zt::mixer::ScheduledSource scheduledSource(zt::mixer::SourceHandle source) override {
        return _inner.scheduledSource(source);
    }
    // Called on the test's thread only, unlike in the application.
    bool startAt(const zt::mixer::ScheduledSource &source, double volume, std::int64_t frame) override {
        // Noted before the real client answers, so the line shows the request and not whether it
        // was accepted; that is only in the returned value.
        note("startAt " + number(volume) + " at " + std::to_string(frame));
        return _inner.startAt(source, volume, frame);
    }
    void cancelScheduledStarts(bool silenceStarted) override {
        // The first literal is made a std::string because two character pointers cannot be added.
        note(std::string("cancelScheduledStarts") + (silenceStarted ? " silencing" : ""));
        _inner.cancelScheduledStarts(silenceStarted);
    }
    void setGlobalVolume(double volume) override {
        note("setGlobalVolume " + number(volume));
        _inner.setGlobalVolume(volume);
    }
    void setLimiter(const zt::mixer::LimiterSettings &settings) override {
        note("setLimiter");
        _inner.setLimiter(settings);
    }
    std::vector<zt::mixer::OutputDevice> listPlaybackDevices() override {
        return _inner.listPlaybackDevices();
    }
    void changeDevice(const zt::mixer::OutputDevice &device) override {
        note("changeDevice " + std::to_string(device.id));
        _inner.changeDevice(device);
    }
    QCoro::Task<std::vector<float>> readSamplesFromFile(std::string path, std::int64_t count,
                                                        double startSeconds, double endSeconds,
                                                        bool average) override {
        co_return co_await _inner.readSamplesFromFile(std::move(path), count, startSeconds, endSeconds,
                                                      average);
    }

    // The calls whose line begins with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string &prefix) const {
        // Copies in call order, so the result does not change with later calls. "stop" matches
        // both stopVoice and stopSourceVoices.
        std::vector<std::string> matching;
        for (const auto &call : calls)
            if (call.starts_with(prefix)) matching.push_back(call);
        return matching;
    }

    // Nothing here empties the list, so a test that looks at one phase has to clear it or remember
    // its size first.
    std::vector<std::string> calls;
    // Filled from play, playAt and playStream only; startAt returns no handle and leaves no entry.
    std::vector<zt::mixer::VoiceHandle> voices;  // every voice started, in order
    // Read at each play, so a test can switch it between calls.
    bool failPlays = false;
    std::string failAssetsContaining;

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
    void refuseWhenAsked() const {
        if (failPlays) throw zt::mixer::Error("No free voice: every voice is in use.");
    }
    // Runs once the real client has delivered the handle, so `voices` follows the order of
    // completion, which can differ from the order in `calls`.
    zt::mixer::VoiceHandle remember(zt::mixer::VoiceHandle voice) {
        voices.push_back(voice);
        return voice;
    }
    static std::string number(double value) {
        std::string text = std::to_string(value);
        // std::to_string writes six decimals: "0.500000" becomes "0.5" and "1.000000" becomes
        // "1.", whose point is dropped next. The point also stops the trimming, so 100 keeps its
        // zeros.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    MixerClient &_inner;
};

}  // namespace zentrik::testing
