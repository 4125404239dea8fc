/*
 * Replaces sound output with bookkeeping that a test can read. Each coroutine first records its
 * call and then waits at the gate of its own name, where the test can hold it or make it fail.
 * Most state changes come after the gate, so a held initialize() leaves the engine down, but the
 * two stop operations clear theirs before it. A backing track goes from prepared to sounding when
 * it is played. Frames and clock time are converted into each other, which lets stop() and a
 * cancel of the clicks tell what has sounded from what is still to come.
 */
#include "support/fake_audio_engine.h"

#include "core/errors.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace zentrik::testing {

namespace {

std::string text(double value) {
    return formatDouble(value);
}
std::string text(std::chrono::microseconds duration) {
    return std::to_string(duration.count());
}
std::string text(const std::optional<std::string> &value) {
    return value.value_or("none");
}
template <typename E>
requires std::is_enum_v<E> std::string text(E value) {
    return std::string(enumName(value));
}

constexpr std::int64_t outputRate = 44100;

}  // namespace

// Writes the clicks straight into the engine's call list and keeps none itself. cancelPending()
// therefore also drops clicks placed through another instance of the same engine. It holds a plain
// reference, so the engine must outlive it.
class FakeAudioEngine::RecordingScheduledClicks final : public ScheduledClicks {
public:
    explicit RecordingScheduledClicks(FakeAudioEngine &engine) : _engine(engine) {}
    void playClick(AccentLevel accent, std::int64_t frame) override {
        _engine.record("playClick", {text(accent)}, frame);
    }
    void playSubdivisionClick(std::int64_t frame) override {
        _engine.record("playSubdivisionClick", {}, frame);
    }
    void cancelPending() override { _engine.dropUnsounded({"playClick", "playSubdivisionClick"}); }

private:
    FakeAudioEngine &_engine;
};

FakeAudioEngine::FakeAudioEngine() {
    // Every variant gets an entry, because clickChannelVolume() reads with at(), which throws on a
    // missing key.
    for (const auto variant : enumValues<ClickSoundVariant>()) _channelVolumes[variant] = 1.0;
    gate("speakCue").hold();
}

void FakeAudioEngine::record(std::string operation, std::vector<std::string> arguments,
                             std::optional<std::int64_t> frame) {
    _calls.push_back({std::move(operation), std::move(arguments)});
    // Adding half the rate before the integer division rounds to the nearest microsecond: frame 1
    // gives 1022050 / 44100 = 23, where plain division would give 22. A call without a frame takes
    // the clock's time, or 0 without a clock.
    _callTimes.push_back(frame ? (*frame * 1'000'000 + outputRate / 2) / outputRate
                               : (_clock ? _clock->now().count() : 0));
    // With a clock at zero or later, -1 is never ahead of the output, so dropUnsounded() leaves
    // such calls alone.
    _callFrames.push_back(frame.value_or(-1));
}

// An empty list matches every operation. A sound on exactly the current output frame counts as
// sounded and stays.
void FakeAudioEngine::dropUnsounded(const std::vector<std::string> &operations) {
    const auto now = outputFrames();
    // Runs backwards so that an erase shifts only entries already visited. The test comes before
    // the decrement, which ends the loop at 0 without using a wrapped index.
    for (std::size_t i = _calls.size(); i-- > 0;) {
        const bool named =
            operations.empty() || std::ranges::find(operations, _calls[i].operation) != operations.end();
        if (!named || _callFrames[i] <= now) continue;
        const auto at = static_cast<std::ptrdiff_t>(i);
        _calls.erase(_calls.begin() + at);
        _callTimes.erase(_callTimes.begin() + at);
        _callFrames.erase(_callFrames.begin() + at);
    }
}

std::int64_t FakeAudioEngine::outputFrames() const {
    // Only complete frames count: 22 microseconds make 0.97 frames and give 0, 23 make 1.01 and
    // give 1. Without a clock the output stays at frame 0, so every sound on a later frame is
    // still to come.
    return _clock ? _clock->now().count() * outputRate / 1'000'000 : 0;
}

std::shared_ptr<ScheduledClicks> FakeAudioEngine::scheduledClicks() {
    return std::make_shared<RecordingScheduledClicks>(*this);
}

void FakeAudioEngine::requireInitialized() const {
    if (!_initialized) throw StateError("Audio engine is not initialized.");
}

std::vector<std::string> FakeAudioEngine::operations() const {
    std::vector<std::string> names;
    for (const auto &call : _calls) names.push_back(call.operation);
    return names;
}

std::set<std::string> FakeAudioEngine::preparedVoices() const {
    std::set<std::string> ids;
    for (const auto &[path, handle] : _prepared) ids.insert(handle.id());
    return ids;
}

QCoro::Task<void> FakeAudioEngine::initialize() {
    record("initialize");
    co_await gate("initialize").enter();
    _initialized = true;
}

QCoro::Task<void> FakeAudioEngine::dispose() {
    record("dispose");
    co_await gate("dispose").enter();
    _initialized = false;
    _prepared.clear();
}

QCoro::Task<void> FakeAudioEngine::loadClickSoundSet(ClickSoundSet soundSet) {
    record("loadClickSoundSet", {text(soundSet)});
    co_await gate("loadClickSoundSet").enter();
    _loadedSets.insert(soundSet);
}

// Does not ask whether the set was loaded; selection and loaded sets are tracked apart.
void FakeAudioEngine::selectClickSoundSet(ClickSoundSet soundSet) {
    record("selectClickSoundSet", {text(soundSet)});
    _clickSoundSet = soundSet;
}

void FakeAudioEngine::setMasterVolume(double volume) {
    record("setMasterVolume", {text(volume)});
    // The call keeps the volume as asked, the state keeps it clamped: 1.5 is recorded as given,
    // while masterVolume() answers 1.0.
    _masterVolume = std::clamp(volume, 0.0, 1.0);
}

void FakeAudioEngine::setClickChannelVolume(ClickSoundVariant variant, double volume) {
    record("setClickChannelVolume", {text(variant), text(volume)});
    _channelVolumes[variant] = std::clamp(volume, 0.0, 1.0);
}

QCoro::Task<void> FakeAudioEngine::playCue(AudioCue cue, std::optional<std::int64_t> atFrame) {
    record("playCue",
           {text(cue.type()), text(cue.voiceText()), text(cue.customFilePath()),
            std::to_string(cue.volumePercent())},
           atFrame);
    co_await gate("playCue").enter();
}

QCoro::Task<void> FakeAudioEngine::speakCue(std::string spoken, std::optional<std::string> voiceIdentifier) {
    record("speakCue", {spoken, text(voiceIdentifier)});
    // Throws after the call is recorded but before the gate, so speech refused by an engine that
    // is down is listed and never counts as in progress.
    requireInitialized();
    co_await gate("speakCue").enter();
}

QCoro::Task<std::vector<TextToSpeechVoice>> FakeAudioEngine::getAvailableVoices() {
    record("getAvailableVoices");
    co_await gate("getAvailableVoices").enter();
    // Checked after the gate, so the engine's state at release decides. An engine that is down
    // answers an empty list instead of throwing.
    if (!_initialized) co_return std::vector<TextToSpeechVoice>{};
    co_return std::vector<TextToSpeechVoice>(_voices);  // a copy: QCoro would move the member
}

QCoro::Task<void> FakeAudioEngine::preloadLinkedAudio(std::string filePath) {
    record("preloadLinkedAudio", {filePath});
    co_await gate("preloadLinkedAudio").enter();
}

QCoro::Task<void> FakeAudioEngine::playLinkedAudio(std::string filePath,
                                                   std::chrono::microseconds startOffset, double volume) {
    record("playLinkedAudio", {filePath, text(startOffset), text(volume)});
    co_await gate("playLinkedAudio").enter();
}

QCoro::Task<PreparedLinkedAudioHandle> FakeAudioEngine::prepareLinkedAudioPlayback(
    std::string filePath, std::chrono::microseconds startOffset, double volume) {
    record("prepareLinkedAudioPlayback", {filePath, text(startOffset), text(volume)});
    requireInitialized();
    co_await gate("prepareLinkedAudioPlayback").enter();
    // The id comes from the path alone, and the map holds one entry per path: preparing a file
    // twice leaves a single voice. Offset and volume appear only in the recorded call.
    PreparedLinkedAudioHandle handle("linked-audio::" + filePath);
    _prepared.insert_or_assign(filePath, handle);
    co_return handle;
}

QCoro::Task<void> FakeAudioEngine::playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                           std::optional<std::int64_t> atFrame) {
    record("playPreparedLinkedAudio", {handle.id()}, atFrame);
    co_await gate("playPreparedLinkedAudio").enter();
    // Looked up after the gate, so a handle released while the play was held is no longer found
    // and the play throws.
    const auto found = std::ranges::find(_prepared, handle, [](const auto &entry) { return entry.second; });
    if (found == _prepared.end()) {
        throw StateError("Prepared linked audio handle " + handle.id() + " was not found.");
    }
    // Removing the entry makes the voice good for one play; the file has to be prepared again for
    // another.
    _prepared.erase(found);
    _playedPrepared.push_back(handle.id());
    // Counts as sounding from here on, even if atFrame is still ahead.
    _sounding.insert(handle.id());
}

QCoro::Task<void> FakeAudioEngine::releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) {
    record("releasePreparedLinkedAudio", {handle.id()});
    co_await gate("releasePreparedLinkedAudio").enter();
    // Releasing a handle that is not prepared does nothing, unlike playing one.
    std::erase_if(_prepared, [&](const auto &entry) { return entry.second == handle; });
}

bool FakeAudioEngine::isPreparedLinkedAudioPlaying(const PreparedLinkedAudioHandle &handle) {
    return _sounding.contains(handle.id());
}
QCoro::Task<void> FakeAudioEngine::stop() {
    record("stop");
    // The stop call just recorded has no frame, so it survives this. Prepared voices are kept and
    // can still be played afterwards.
    dropUnsounded();
    _sounding.clear();
    co_await gate("stop").enter();
}
// Also discards the prepared voices, so their handles cannot be played any more. Scheduled clicks
// stay in the call list, since nothing is dropped from it here.
QCoro::Task<void> FakeAudioEngine::stopLinkedAudioAndCues() {
    record("stopLinkedAudioAndCues");
    _sounding.clear();
    _prepared.clear();
    co_await gate("stopLinkedAudioAndCues").enter();
}

}  // namespace zentrik::testing
