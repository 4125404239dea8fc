#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/playback/audio_engine.h"
#include "features/linked_audio/linked_audio_waveform_data.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zentrik {

// What the inline editor shows besides the record.
struct LinkedAudioEditorState {
    std::optional<LinkedAudioWaveformData> waveform;
    bool loading = false;
    // "Could not load waveform." after a failed load.
    std::optional<std::string> error;
    // The offset field's text.
    QString offsetText;
    bool previewing = false;
    bool operator==(const LinkedAudioEditorState &) const = default;
};

// The inline editor of a song's backing track: repairs its path, preloads it,
// loads its waveform, keeps the offset within range and previews the file at
// the mixer's song volume. It never stores the song: every change of the
// record is reported through recordChanged, for the song editor's form. UI
// thread; results that arrive after the editor is gone, and waveforms of a
// file that is no longer shown, are dropped.
class LinkedAudioEditor final : public QObject {
    Q_OBJECT

public:
    // The song volume in percent, read when a preview starts.
    using SongVolumePercent = std::function<std::int64_t()>;

    LinkedAudioEditor(LinkedAudioPathRepairService &pathRepair, LinkedAudioClipLoader &clipLoader,
                      IAudioEngine &engine, SongVolumePercent songVolumePercent, QObject *parent = nullptr);
    ~LinkedAudioEditor() override;

    const LinkedAudioEditorState &state() const { return _state; }
    const std::optional<LinkedAudioFile> &record() const { return _record; }

    // The form hands the record at opening and after each change. Another
    // file is preloaded and its waveform loaded; for the same file only the
    // field follows the offset.
    void showRecord(LinkedAudioFile record);

    // Clamps to 0..the waveform's duration (0..999999 before it has loaded),
    // sets the field and reports the record.
    void setOffsetMilliseconds(std::int64_t millis);
    // The step buttons: the field's number (0 when none) plus the step.
    void adjustOffset(std::int64_t step);
    // Typing: a whole number sets the offset at once; other text only stays
    // in the field, for the form's check.
    void typeOffset(const QString &text);
    void setPlayInLiveMode(bool playInLiveMode);

    // Starts a preview from the field's offset (the record's when the field
    // holds no number) after stopping every other sound; stops it while one
    // plays. A failed start is logged and reported through previewFailed.
    QCoro::Task<void> togglePreview();

signals:
    void stateChanged();
    // A changed record for the form to keep and save.
    void recordChanged(const zentrik::LinkedAudioFile &record);
    void previewFailed(const QString &message);

private:
    void replaceState(LinkedAudioEditorState state);
    void report(LinkedAudioFile record);
    std::optional<std::int64_t> waveformDuration() const;
    QCoro::Task<LinkedAudioFile> repairPath(LinkedAudioFile record);
    QCoro::Task<void> preload(LinkedAudioFile record);
    QCoro::Task<void> loadWaveform(LinkedAudioFile record);
    void schedulePreviewReset(std::int64_t startMillis);

    LinkedAudioPathRepairService &_pathRepair;
    LinkedAudioClipLoader &_clipLoader;
    IAudioEngine &_engine;
    SongVolumePercent _songVolumePercent;
    std::optional<LinkedAudioFile> _record;
    // The file whose waveform is held or loading.
    std::string _waveformPath;
    LinkedAudioEditorState _state;
    QTimer _previewReset;
};

}  // namespace zentrik
