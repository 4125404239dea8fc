/*
 * Narrows the client's dialog to a fixed list of audio extensions and turns its answer into a
 * picked file, keeping a cancel apart from a choice without a usable path.
 */
#include "core/files/dialog_linked_audio_picker.h"

#include "core/domain/whitespace.h"
#include "core/errors.h"

namespace zentrik {

const std::vector<std::string> &DialogLinkedAudioPicker::acceptedExtensions() {
    // Built once on the first call, so the returned reference stays valid.
    static const std::vector<std::string> extensions{"aac", "aif", "aiff", "flac", "m4a",
                                                     "mp3", "mp4", "ogg",  "wav"};
    return extensions;
}

QCoro::Task<std::optional<PickedLinkedAudioFile>> DialogLinkedAudioPicker::pickAudioFile() const {
    const std::optional<LinkedAudioPickerResult> chosen =
        co_await _client.pickAudioFile(acceptedExtensions());
    if (!chosen) co_return std::nullopt;
    // A choice outside the local file system arrives with an empty path, which nothing later could
    // read.
    if (isBlank(chosen->path)) {
        throw StateError("Picked audio files must expose a local file path.");
    }
    co_return PickedLinkedAudioFile(chosen->path, chosen->name);
}

}  // namespace zentrik
