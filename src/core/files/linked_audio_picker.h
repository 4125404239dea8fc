#pragma once

#include "core/files/picked_linked_audio_file.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace zentrik {

// Lets the user choose an audio file to link; none when the user cancels.
class LinkedAudioPicker {
public:
    virtual ~LinkedAudioPicker() = default;
    virtual QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() const = 0;
};

}  // namespace zentrik
