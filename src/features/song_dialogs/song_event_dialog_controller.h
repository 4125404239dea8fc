/*
 * Exposes a song event dialog to QML as read-only properties plus invokable setters, with the
 * values themselves kept in the model. Nearly all properties share the changed signal, so one
 * emission refreshes the whole dialog. A successful save leaves the finished event in result() for
 * whoever opened the dialog. Voices are not requested by the constructor; startLoadingVoices() has
 * to be called for the voice choice to fill.
 */
#pragma once

#include "features/song_dialogs/record_dialog_controller.h"
#include "features/song_dialogs/song_event_dialog_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace zentrik {

// Forward declarations are enough here because the controller holds these only by reference; the
// source file includes their full definitions.
class IAudioEngine;
class LinkedAudioImportService;
class LinkedAudioPicker;

// The song event dialog while it is open: its values, the engine's voices and
// the previews. Work that completes after close() changes nothing; nothing it
// starts throws across the event loop. The cue type appears as its index in
// `cueTypeLabels` ("None" first), the voice as its index in `voiceLabels`
// ("Default" first).
class SongEventDialogController final : public RecordDialogController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the song editor")
    Q_PROPERTY(QString barIndexText READ barIndexText NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText NOTIFY changed)
    Q_PROPERTY(QString barsBeforeText READ barsBeforeText NOTIFY changed)
    Q_PROPERTY(int cueType READ cueType NOTIFY changed)
    Q_PROPERTY(QStringList cueTypeLabels READ cueTypeLabels CONSTANT)
    Q_PROPERTY(bool isVoiceCue READ isVoiceCue NOTIFY changed)
    Q_PROPERTY(bool isCustomFileCue READ isCustomFileCue NOTIFY changed)
    Q_PROPERTY(QString voiceText READ voiceText NOTIFY changed)
    Q_PROPERTY(int voice READ voice NOTIFY changed)
    Q_PROPERTY(QStringList voiceLabels READ voiceLabels NOTIFY changed)
    Q_PROPERTY(bool showsVoiceChoice READ showsVoiceChoice NOTIFY changed)
    Q_PROPERTY(QString voiceError READ voiceError NOTIFY changed)
    Q_PROPERTY(bool canPreviewVoice READ canPreviewVoice NOTIFY changed)
    Q_PROPERTY(QString customFileName READ customFileName NOTIFY changed)
    Q_PROPERTY(bool isCustomFileMissing READ isCustomFileMissing NOTIFY changed)
    Q_PROPERTY(bool previewingVoice READ isPreviewingVoice NOTIFY changed)
    Q_PROPERTY(bool previewingFile READ isPreviewingFile NOTIFY changed)

public:
    // Copied into the controller, but the three references own nothing: the engine, picker and
    // importer must outlive it. cueFactor is a plain copy, so later mixer changes do not reach
    // previews of a dialog that is already open.
    struct Services {
        IAudioEngine &engine;
        const LinkedAudioPicker &picker;
        LinkedAudioImportService &importer;
        // The mixer's cue volume as a factor, read when the dialog opens.
        double cueFactor;
    };

    SongEventDialogController(SongEventDialogModel model, Services services,
                              RecordIdGenerator newId = newRandomRecordId, QObject *parent = nullptr);
    ~SongEventDialogController() override;

    const SongEventDialogModel &model() const { return _model; }
    // Changes made through this reference bypass edited() and emit no changed signal, so QML does
    // not notice them by itself.
    SongEventDialogModel &model() { return _model; }
    // Empty until a save succeeds, and emptied again by a later save that fails.
    const std::optional<SongEvent> &result() const { return _result; }

    QString title() const override { return QString::fromStdString(_model.title()); }
    QString barIndexText() const { return QString::fromStdString(_model.barIndexText()); }
    QString labelText() const { return QString::fromStdString(_model.labelText()); }
    QString barsBeforeText() const { return QString::fromStdString(_model.barsBeforeText()); }
    int cueType() const;
    QStringList cueTypeLabels() const;
    bool isVoiceCue() const { return _model.cueType() == AudioCueType::voice; }
    bool isCustomFileCue() const { return _model.cueType() == AudioCueType::customFile; }
    QString voiceText() const { return QString::fromStdString(_model.voiceText()); }
    int voice() const;
    QStringList voiceLabels() const;
    bool showsVoiceChoice() const { return _model.showsVoiceChoice(); }
    // No error comes out as an empty string, because a QString property cannot carry the optional.
    QString voiceError() const { return QString::fromStdString(_model.voiceError().value_or(std::string())); }
    bool canPreviewVoice() const { return _model.canPreviewVoice(); }
    QString customFileName() const { return QString::fromStdString(_model.customFileNameText()); }
    bool isCustomFileMissing() const { return _model.isCustomFileMissing(); }
    // True from the start of the preview until it ends, fails or has been stopped.
    bool isPreviewingVoice() const { return _previewingVoice; }
    bool isPreviewingFile() const { return _previewingFile; }

    Q_INVOKABLE void setBarIndexText(const QString &text);
    Q_INVOKABLE void setLabelText(const QString &text);
    Q_INVOKABLE void setBarsBeforeText(const QString &text);
    // Expects an index into cueTypeLabels and ignores one outside it.
    Q_INVOKABLE void setCueType(int index);
    Q_INVOKABLE void setVoiceText(const QString &text);
    // Expects an index into voiceLabels as it stands now; the list changes when voices arrive, so
    // an older index may mean another voice.
    Q_INVOKABLE void setVoice(int index);

    // Each runs on without being awaited; see the matching tasks below.
    Q_INVOKABLE void startLoadingVoices();
    Q_INVOKABLE void previewVoice();
    Q_INVOKABLE void previewCustomFile();
    Q_INVOKABLE void stopVoicePreview();
    Q_INVOKABLE void stopCustomFilePreview();
    Q_INVOKABLE void pickCustomFile();

    // Awaiting one of these tasks tells when its work is done, which the invokables above do not
    // offer. Each runs on the caller's thread up to its first suspension, so a preview flag is
    // already set when the call returns.
    QCoro::Task<void> loadAvailableVoices();
    QCoro::Task<void> runVoicePreview();
    QCoro::Task<void> runCustomFilePreview();
    // True stops the voice preview and false the custom file preview; the argument decides which
    // flag is cleared.
    QCoro::Task<void> stopPreview(bool voice);
    QCoro::Task<void> runCustomFilePick();

signals:
    // A short message for the snack bar.
    void message(const QString &text);

protected:
    bool trySave() override;
    // Checks the texts as they are now, whereas the model's errors() keeps the outcome of the last
    // save.
    FormValidation currentValidation() const override { return _model.validation(); }
    // Closing while a preview flag is set silences the engine once.
    void onClose() override;

private:
    // Applies a change to the model and then reports it; the text and choice setters go through
    // here so that neither step is forgotten.
    void edit(auto change);

    SongEventDialogModel _model;
    Services _services;
    RecordIdGenerator _newId;
    std::optional<SongEvent> _result;
    // onClose() reads both flags to decide whether the engine has to be stopped.
    bool _previewingVoice = false;
    bool _previewingFile = false;
};

}  // namespace zentrik
