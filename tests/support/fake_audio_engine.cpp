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

}  // namespace

FakeAudioEngine::FakeAudioEngine() {
    for (const auto variant : enumValues<ClickSoundVariant>()) _channelVolumes[variant] = 1.0;
    gate("speakCue").hold();
}

void FakeAudioEngine::record(std::string operation, std::vector<std::string> arguments) {
    _calls.push_back({std::move(operation), std::move(arguments)});
    _callTimes.push_back(_clock ? _clock->now().count() : 0);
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

void FakeAudioEngine::selectClickSoundSet(ClickSoundSet soundSet) {
    record("selectClickSoundSet", {text(soundSet)});
    _clickSoundSet = soundSet;
}

void FakeAudioEngine::setMasterVolume(double volume) {
    record("setMasterVolume", {text(volume)});
    _masterVolume = std::clamp(volume, 0.0, 1.0);
}

void FakeAudioEngine::setClickChannelVolume(ClickSoundVariant variant, double volume) {
    record("setClickChannelVolume", {text(variant), text(volume)});
    _channelVolumes[variant] = std::clamp(volume, 0.0, 1.0);
}

void FakeAudioEngine::playClick(AccentLevel accent, std::chrono::microseconds lateness) {
    record("playClick", {text(accent), text(lateness)});
}

void FakeAudioEngine::playSubdivisionClick(std::chrono::microseconds lateness) {
    record("playSubdivisionClick", {text(lateness)});
}

QCoro::Task<void> FakeAudioEngine::playCue(AudioCue cue) {
    record("playCue", {text(cue.type()), text(cue.voiceText()), text(cue.customFilePath()),
                       std::to_string(cue.volumePercent())});
    co_await gate("playCue").enter();
}

QCoro::Task<void> FakeAudioEngine::speakCue(std::string spoken, std::optional<std::string> voiceIdentifier) {
    record("speakCue", {spoken, text(voiceIdentifier)});
    requireInitialized();
    co_await gate("speakCue").enter();
}

QCoro::Task<std::vector<TextToSpeechVoice>> FakeAudioEngine::getAvailableVoices() {
    record("getAvailableVoices");
    co_await gate("getAvailableVoices").enter();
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
    PreparedLinkedAudioHandle handle("linked-audio::" + filePath);
    _prepared.insert_or_assign(filePath, handle);
    co_return handle;
}

QCoro::Task<void> FakeAudioEngine::playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                           std::chrono::microseconds lateness) {
    record("playPreparedLinkedAudio", {handle.id(), text(lateness)});
    co_await gate("playPreparedLinkedAudio").enter();
    const auto found = std::ranges::find(_prepared, handle, [](const auto &entry) { return entry.second; });
    if (found == _prepared.end()) {
        throw StateError("Prepared linked audio handle " + handle.id() + " was not found.");
    }
    _prepared.erase(found);
    _playedPrepared.push_back(handle.id());
    _sounding.insert(handle.id());
}

QCoro::Task<void> FakeAudioEngine::releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) {
    record("releasePreparedLinkedAudio", {handle.id()});
    co_await gate("releasePreparedLinkedAudio").enter();
    std::erase_if(_prepared, [&](const auto &entry) { return entry.second == handle; });
}

bool FakeAudioEngine::isPreparedLinkedAudioPlaying(const PreparedLinkedAudioHandle &handle) {
    return _sounding.contains(handle.id());
}
QCoro::Task<void> FakeAudioEngine::stop() {
    record("stop");
    _sounding.clear();
    co_await gate("stop").enter();
}
QCoro::Task<void> FakeAudioEngine::stopLinkedAudioAndCues() {
    record("stopLinkedAudioAndCues");
    _sounding.clear();
    _prepared.clear();
    co_await gate("stopLinkedAudioAndCues").enter();
}

}  // namespace zentrik::testing
