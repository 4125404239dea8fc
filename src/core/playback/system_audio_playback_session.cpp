#include "core/playback/system_audio_playback_session.h"

#include "log/logger.h"

namespace zentrik {
namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("SystemAudioPlaybackSession");
    return instance;
}

}  // namespace

std::unique_ptr<AudioInterruptionEventSource::Subscription> NoAudioInterruptions::listen(Listener) {
    return std::make_unique<Subscription>();
}

SystemAudioPlaybackSession::SystemAudioPlaybackSession(std::shared_ptr<AudioInterruptionEventSource> events)
    : _events(events ? std::move(events) : std::make_shared<NoAudioInterruptions>()) {}

SystemAudioPlaybackSession::~SystemAudioPlaybackSession() = default;

QCoro::Task<void> SystemAudioPlaybackSession::configureForPlayback() {
    _configuration = AudioSessionConfiguration{};
    _subscription.reset();  // the earlier subscription ends before the new one begins
    _subscription = _events->listen([this](const AudioInterruptionEvent &event) { _onInterruption(event); });
    co_return;
}

QCoro::Task<void> SystemAudioPlaybackSession::activate() {
    if (!_configuration) _configuration = AudioSessionConfiguration{};
    _active = true;
    co_return;
}

void SystemAudioPlaybackSession::setInterruptionHandler(AudioInterruptionHandler handler) {
    _interruptionHandler = std::move(handler);
}

void SystemAudioPlaybackSession::_onInterruption(const AudioInterruptionEvent &event) {
    if (!_interruptionHandler) return;
    // Every event counts as the start of an interruption: playback is stopped
    // and never resumed, so an end is of no use to the handler.
    const auto reason = AudioInterruptionReason::externalInterruption;
    logger().info("Audio interruption: began=true, reason=" + enumText(reason) +
                  " (type=" + enumText(event.type) + ")");
    const auto handler = _interruptionHandler;  // the handler may clear itself
    handler(true, reason);
}

}  // namespace zentrik
