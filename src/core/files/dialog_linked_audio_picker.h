#pragma once

#include "core/files/linked_audio_picker.h"
#include "core/files/linked_audio_picker_client.h"

#include <string>
#include <vector>

namespace zentrik {

// Picks through the native open dialog, offering the audio formats playback and export can read.
class DialogLinkedAudioPicker final : public LinkedAudioPicker {
public:
    explicit DialogLinkedAudioPicker(const LinkedAudioPickerClient &client) : _client(client) {}

    // The extensions the dialog offers, in the order shown.
    static const std::vector<std::string> &acceptedExtensions();

    QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() const override;

private:
    const LinkedAudioPickerClient &_client;
};

}  // namespace zentrik
