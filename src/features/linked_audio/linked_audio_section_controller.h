#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/files/audio_file_check.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"
#include "features/linked_audio/linked_audio_editor.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentrik {

// What the backing-track section needs of the form that holds the song's
// working copy. The form saves; the section only hands it records.
class LinkedAudioSectionForm {
public:
    virtual ~LinkedAudioSectionForm() = default;
    virtual std::optional<LinkedAudioFile> linkedAudio() const = 0;
    // Sets the working record (none detaches the file) and schedules an auto-save.
    virtual void setLinkedAudio(std::optional<LinkedAudioFile> record) = 0;
    // The file is deleted after the form's next successful save.
    virtual void queueFileDeletion(std::string path) = 0;
    // The offset field's text and its top, for the form's validation; none
    // while no file is attached.
    virtual void setOffsetField(std::optional<std::string> text, std::optional<std::int64_t> maximum) = 0;
    // The offset field's error from the form's last validation, or empty.
    virtual QString offsetError() const = 0;
};

// The services the section and its inline editor use; all outlive it.
struct LinkedAudioSectionServices {
    const LinkedAudioPicker &picker;
    // The picked file is checked before it is imported.
    const AudioFileCheck &fileCheck;
    LinkedAudioImportService &importer;
    LinkedAudioPathRepairService &pathRepair;
    LinkedAudioClipLoader &clipLoader;
    IAudioEngine &engine;
    LinkedAudioEditor::SongVolumePercent songVolumePercent;
};

// The song editor's backing-track section: attaches, replaces and removes the
// song's file through the form, and keeps an inline editor (LinkedAudioEditor)
// on the attached file. Replaced and removed files go into the form's
// deletion queue, so they stay on disk until the song without them is
// stored. The form tells the section about its changes through formChanged().
// UI thread.
class LinkedAudioSectionController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The song editor creates its backing-track section.")
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(qint64 offsetMillis READ offsetMillis NOTIFY changed)
    Q_PROPERTY(bool playInLiveMode READ playInLiveMode NOTIFY changed)
    Q_PROPERTY(QString offsetError READ offsetError NOTIFY changed)
    // Why the last attach or replace was refused ("" after one that worked,
    // and after a remove).
    Q_PROPERTY(QString pickError READ pickError NOTIFY changed)
    Q_PROPERTY(zentrik::LinkedAudioEditor *editor READ editor NOTIFY changed)

public:
    LinkedAudioSectionController(LinkedAudioSectionServices services, LinkedAudioSectionForm &form,
                                 QObject *parent = nullptr);
    ~LinkedAudioSectionController() override;

    bool hasFile() const { return _shown.has_value(); }
    QString displayName() const;
    qint64 offsetMillis() const { return _shown ? _shown->offsetMillis() : 0; }
    bool playInLiveMode() const { return _shown ? _shown->playInLiveMode() : true; }
    QString offsetError() const { return _form.offsetError(); }
    const QString &pickError() const { return _pickError; }
    LinkedAudioEditor *editor() const { return _editor.get(); }

    // Picks a file, checks that it can be played, imports it, then attaches
    // it with offset 0, volume 100 and live playback on. A cancelled pick
    // changes nothing; a refused or failed one changes nothing but pickError.
    QCoro::Task<void> attach();
    // Like attach, keeping the offset, volume and live setting of the current
    // file, whose path is queued for deletion.
    QCoro::Task<void> replace();
    // Detaches the file and queues it for deletion.
    Q_INVOKABLE void remove();
    // attach() and replace() for QML; failures go to the "Zone" report.
    Q_INVOKABLE void attachFromQml();
    Q_INVOKABLE void replaceFromQml();

    // The form's working record or its validation may have changed.
    void formChanged();

signals:
    void changed();

private:
    QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAndImport();
    void setPickError(QString error);
    void showFormRecord();
    void editorReported(const LinkedAudioFile &record);
    void publishOffsetField();

    LinkedAudioSectionServices _services;
    LinkedAudioSectionForm &_form;
    // The record the section and its editor show: the form's, or the one the
    // editor reported last.
    std::optional<LinkedAudioFile> _shown;
    std::unique_ptr<LinkedAudioEditor> _editor;
    QString _pickError;
};

}  // namespace zentrik
