#pragma once

// The operating system's audio session as the audio engine and the application
// shell use it: claimed for playback at every engine start, and the source of
// interruptions, which go to one handler. UI thread only.

#include "core/domain/enum_names.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>

namespace zentrik {

enum class AudioInterruptionReason : std::uint8_t { externalInterruption };

template <>
struct EnumNames<AudioInterruptionReason> {
    static constexpr std::string_view typeName = "AudioInterruptionReason";
    static constexpr std::array<std::string_view, 1> names{"externalInterruption"};
};

using AudioInterruptionHandler = std::function<void(bool began, AudioInterruptionReason reason)>;

class AudioPlaybackSession {
public:
    virtual ~AudioPlaybackSession() = default;

    // Applies the playback configuration, then subscribes to interruptions
    // anew (never more than one subscription).
    virtual QCoro::Task<void> configureForPlayback() = 0;
    // Asks the system to make the session active.
    virtual QCoro::Task<void> activate() = 0;

    // The one receiver of interruptions; an empty function clears it.
    virtual void setInterruptionHandler(AudioInterruptionHandler handler) = 0;
    virtual bool hasInterruptionHandler() const = 0;
};

}  // namespace zentrik
