#include "support/fake_audio_engine.h"

namespace zentrik::testing {

QCoro::Task<void> FakeAudioEngine::initialize() {
    initialized = true;
    co_return;
}

QCoro::Task<void> FakeAudioEngine::dispose() {
    initialized = false;
    co_return;
}

QCoro::Task<void> FakeAudioEngine::loadClickSoundSet(ClickSoundSet soundSet) {
    auto completion = std::make_shared<ManualCompletion>();
    clickSoundSetLoads.push_back({soundSet, completion});
    if (!holdClickSoundSetLoads) completion->succeed();
    co_await completion->wait();
}

QCoro::Task<void> FakeAudioEngine::playCue(AudioCue) {
    co_return;
}

QCoro::Task<void> FakeAudioEngine::speakCue(std::string, std::optional<std::string>) {
    co_return;
}

QCoro::Task<std::vector<TextToSpeechVoice>> FakeAudioEngine::getAvailableVoices() {
    co_return std::vector<TextToSpeechVoice>{};
}

QCoro::Task<void> FakeAudioEngine::preloadLinkedAudio(std::string) {
    co_return;
}

QCoro::Task<void> FakeAudioEngine::playLinkedAudio(std::string, std::chrono::microseconds, double) {
    co_return;
}

QCoro::Task<PreparedLinkedAudioHandle> FakeAudioEngine::prepareLinkedAudioPlayback(std::string filePath,
                                                                                   std::chrono::microseconds,
                                                                                   double) {
    co_return PreparedLinkedAudioHandle("linked-audio::" + filePath);
}

QCoro::Task<void> FakeAudioEngine::playPreparedLinkedAudio(PreparedLinkedAudioHandle) {
    co_return;
}

QCoro::Task<void> FakeAudioEngine::releasePreparedLinkedAudio(PreparedLinkedAudioHandle) {
    co_return;
}

QCoro::Task<void> FakeAudioEngine::stop() {
    co_return;
}

}  // namespace zentrik::testing
