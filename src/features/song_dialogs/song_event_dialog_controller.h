#pragma once

#include "features/song_dialogs/song_event_dialog_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace zentrik {

class IAudioEngine;
class LinkedAudioImportService;
class LinkedAudioPicker;

// The song event dialog while it is open: its values, the engine's voices and
// the previews. Work that completes after close() changes nothing; nothing it
// starts throws across the event loop.
class SongEventDialogController final : public QObject {
    Q_OBJECT

public:
    struct Services {
        IAudioEngine &engine;
        const LinkedAudioPicker &picker;
        LinkedAudioImportService &importer;
        // The mixer's cue volume as a factor, read when the dialog opens.
        double cueFactor;
    };

    SongEventDialogController(SongEventDialogModel model, Services services, QObject *parent = nullptr);
    ~SongEventDialogController() override;

    const SongEventDialogModel &model() const { return _model; }
    SongEventDialogModel &model() { return _model; }
    bool isPreviewingVoice() const { return _previewingVoice; }
    bool isPreviewingFile() const { return _previewingFile; }
    bool isClosed() const { return _closed; }

    // Each runs on without being awaited; see the matching tasks below.
    void startLoadingVoices();
    void previewVoice();
    void previewCustomFile();
    void stopVoicePreview();
    void stopCustomFilePreview();
    void pickCustomFile();
    // Closing while a preview flag is set silences the engine once.
    void close();

    QCoro::Task<void> loadAvailableVoices();
    QCoro::Task<void> runVoicePreview();
    QCoro::Task<void> runCustomFilePreview();
    QCoro::Task<void> stopPreview(bool voice);
    QCoro::Task<void> runCustomFilePick();

signals:
    void changed();
    // A short message for the snack bar.
    void message(const QString &text);

private:
    SongEventDialogModel _model;
    Services _services;
    bool _previewingVoice = false;
    bool _previewingFile = false;
    bool _closed = false;
};

}  // namespace zentrik
