#pragma once

// The audio session of the desktop. The desktop has no operating-system audio
// session to claim: this one records the configuration it is given and the
// activation, and takes its interruption events from an injected source
// (none by default). UI thread only; events must arrive on the UI thread.

#include "core/playback/audio_playback_session.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// What a session is configured with: playback, no category options, music
// content for media use, a plain (not transient) focus request, paused rather
// than ducked.
struct AudioSessionConfiguration {
    std::string category = "playback";
    std::vector<std::string> categoryOptions;
    std::string contentType = "music";
    std::string usage = "media";
    bool transientFocus = false;
    bool pauseWhenDucked = true;
    bool operator==(const AudioSessionConfiguration &) const = default;
};

enum class AudioInterruptionType : std::uint8_t { pause, duck, unknown };

template <>
struct EnumNames<AudioInterruptionType> {
    static constexpr std::string_view typeName = "AudioInterruptionType";
    static constexpr std::array<std::string_view, 3> names{"pause", "duck", "unknown"};
};

// An interruption as the system reports it: its beginning or its end.
struct AudioInterruptionEvent {
    bool begin;
    AudioInterruptionType type;
};

// Where interruption events come from.
class AudioInterruptionEventSource {
public:
    using Listener = std::function<void(const AudioInterruptionEvent &)>;
    // Delivery ends when the subscription is destroyed.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };

    virtual ~AudioInterruptionEventSource() = default;
    virtual std::unique_ptr<Subscription> listen(Listener listener) = 0;
};

// A source that never reports anything: the desktop's.
class NoAudioInterruptions final : public AudioInterruptionEventSource {
public:
    std::unique_ptr<Subscription> listen(Listener listener) override;
};

class SystemAudioPlaybackSession final : public AudioPlaybackSession {
public:
    explicit SystemAudioPlaybackSession(std::shared_ptr<AudioInterruptionEventSource> events = nullptr);
    ~SystemAudioPlaybackSession() override;

    QCoro::Task<void> configureForPlayback() override;
    // Without a configuration of its own, the default playback configuration
    // is applied.
    QCoro::Task<void> activate() override;

    void setInterruptionHandler(AudioInterruptionHandler handler) override;
    bool hasInterruptionHandler() const override { return static_cast<bool>(_interruptionHandler); }

    // The configuration applied last, none before the first.
    const std::optional<AudioSessionConfiguration> &configuration() const { return _configuration; }
    bool isActive() const { return _active; }

private:
    void _onInterruption(const AudioInterruptionEvent &event);

    std::shared_ptr<AudioInterruptionEventSource> _events;
    std::optional<AudioSessionConfiguration> _configuration;
    bool _active = false;
    std::unique_ptr<AudioInterruptionEventSource::Subscription> _subscription;
    AudioInterruptionHandler _interruptionHandler;
};

}  // namespace zentrik
