#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/song.h"
#include "core/files/picked_linked_audio_file.h"
#include "core/playback/text_to_speech_voice.h"
#include "features/songs/form_validation.h"
#include "features/songs/record_ids.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// The editable values of the song event dialog, from opening to Save. The
// asynchronous parts (voices, previews, file picking) live in its controller.
class SongEventDialogModel {
public:
    static constexpr const char *barIndexField = "songEventBarIndexField";
    static constexpr const char *labelField = "songEventLabelField";
    static constexpr const char *barsBeforeField = "songEventBarsBeforeField";
    static constexpr const char *voiceTextField = "songEventVoiceTextField";
    static constexpr const char *voiceErrorText = "Voice cues are not available on this device.";

    SongEventDialogModel(std::optional<SongEvent> edited, std::int64_t highestBar);

    bool isEditing() const { return _edited.has_value(); }
    std::string title() const;
    std::int64_t highestBar() const { return _highestBar; }
    const std::string &barIndexText() const { return _barIndexText; }
    const std::string &labelText() const { return _labelText; }
    const std::string &barsBeforeText() const { return _barsBeforeText; }
    const std::optional<AudioCueType> &cueType() const { return _cueType; }
    const std::string &voiceText() const { return _voiceText; }
    const std::optional<std::string> &voice() const { return _voice; }
    const std::string &customFilePathText() const { return _customFilePathText; }
    const std::string &customFileNameText() const { return _customFileNameText; }
    std::int64_t volumePercent() const { return _volumePercent; }
    const std::vector<TextToSpeechVoice> &voices() const { return _voices; }
    const std::optional<std::string> &voiceError() const { return _voiceError; }
    const FormValidation &errors() const { return _errors; }

    // The custom-file cue has no file yet (shown at once, not only on Save).
    bool isCustomFileMissing() const;
    // A voice text to speak is typed.
    bool canPreviewVoice() const;
    // The "Voice" drop-down is shown.
    bool showsVoiceChoice() const { return !_voices.empty() && !_voiceError; }

    void setBarIndexText(std::string text) { _barIndexText = std::move(text); }
    void setLabelText(std::string text) { _labelText = std::move(text); }
    void setBarsBeforeText(std::string text) { _barsBeforeText = std::move(text); }
    void setCueType(std::optional<AudioCueType> type) { _cueType = type; }
    void setVoiceText(std::string text) { _voiceText = std::move(text); }
    // None stands for "Default".
    void setVoice(std::optional<std::string> identifier) { _voice = std::move(identifier); }

    // The engine's voices arrived: a chosen voice that is not among them goes
    // back to "Default".
    void applyVoices(std::vector<TextToSpeechVoice> voices);
    // The voices could not be loaded; the chosen voice stays.
    void failVoices() { _voiceError = voiceErrorText; }
    // A picked file has been copied into storage.
    void applyImportedFile(const PickedLinkedAudioFile &file);

    // The cue the current values describe: only the chosen type's texts,
    // trimmed, and the kept volume.
    std::optional<AudioCue> buildAudioCue() const;
    // The messages of the fields for their texts as they are.
    FormValidation validation() const;
    // Validates the fields shown; the event when all pass and a custom-file
    // cue has its file.
    std::optional<SongEvent> save(const RecordIdGenerator &newId = newRandomRecordId);

private:
    std::optional<SongEvent> _edited;
    std::int64_t _highestBar;
    std::string _barIndexText;
    std::string _labelText;
    std::string _barsBeforeText;
    std::optional<AudioCueType> _cueType;
    std::string _voiceText;
    std::optional<std::string> _voice;
    std::string _customFilePathText;
    std::string _customFileNameText;
    std::int64_t _volumePercent;
    std::vector<TextToSpeechVoice> _voices;
    std::optional<std::string> _voiceError;
    FormValidation _errors;
};

}  // namespace zentrik
