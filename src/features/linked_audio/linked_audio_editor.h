#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/playback/audio_engine.h"
#include "features/linked_audio/linked_audio_waveform_data.h"

#include <QtQml/qqmlregistration.h>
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
    // "Could not load waveform." after a failed load, "File missing" when no
    // file is found (not even by the path repair).
    std::optional<std::string> error;
    bool fileMissing = false;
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
    QML_ELEMENT
    QML_UNCREATABLE("The song editor creates the backing-track editor.")
    Q_PROPERTY(bool hasWaveform READ hasWaveform NOTIFY stateChanged)
    Q_PROPERTY(zentrik::LinkedAudioWaveformData waveform READ qmlWaveform NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool fileMissing READ fileMissing NOTIFY stateChanged)
    Q_PROPERTY(QString offsetText READ offsetText NOTIFY stateChanged)
    Q_PROPERTY(qint64 offsetMillis READ offsetMillis NOTIFY stateChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY stateChanged)

public:
    // The song volume in percent, read when a preview starts.
    using SongVolumePercent = std::function<std::int64_t()>;

    LinkedAudioEditor(LinkedAudioPathRepairService &pathRepair, LinkedAudioClipLoader &clipLoader,
                      IAudioEngine &engine, SongVolumePercent songVolumePercent, QObject *parent = nullptr);
    ~LinkedAudioEditor() override;

    const LinkedAudioEditorState &state() const { return _state; }
    const std::optional<LinkedAudioFile> &record() const { return _record; }

    // The state as QML reads it.
    bool hasWaveform() const { return _state.waveform.has_value(); }
    LinkedAudioWaveformData qmlWaveform() const {
        return _state.waveform.value_or(LinkedAudioWaveformData());
    }
    bool loading() const { return _state.loading; }
    QString errorText() const { return QString::fromStdString(_state.error.value_or("")); }
    bool fileMissing() const { return _state.fileMissing; }
    QString offsetText() const { return _state.offsetText; }
    qint64 offsetMillis() const { return _record ? _record->offsetMillis() : 0; }
    bool previewing() const { return _state.previewing; }

    // The form hands the record at opening and after each change. Another
    // file is preloaded and its waveform loaded; for the same file only the
    // field follows the offset.
    void showRecord(LinkedAudioFile record);

    // Clamps to 0..the waveform's duration (0..999999 before it has loaded),
    // sets the field and reports the record.
    Q_INVOKABLE void setOffsetMilliseconds(qint64 millis);
    // The step buttons: the field's number (0 when none) plus the step.
    Q_INVOKABLE void adjustOffset(qint64 step);
    // Typing: a whole number sets the offset at once; other text only stays
    // in the field, for the form's check.
    Q_INVOKABLE void typeOffset(const QString &text);
    Q_INVOKABLE void setPlayInLiveMode(bool playInLiveMode);

    // Starts a preview from the field's offset (the record's when the field
    // holds no number) after stopping every other sound; stops it while one
    // plays. A failed start is logged and reported through previewFailed.
    QCoro::Task<void> togglePreview();
    Q_INVOKABLE void togglePreviewFromQml();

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
