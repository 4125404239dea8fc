#pragma once

#include "core/domain/setlist.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"
#include "core/playback/audio_engine.h"
#include "features/setlists/transition_step_form.h"

#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

class SetlistsScreenController;

// One entry of the dialog's "Voice" drop-down.
class VoiceOption {
    Q_GADGET
    QML_VALUE_TYPE(voiceOption)
    // "Default" (no identifier) or "<name> (<locale>)".
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString identifier MEMBER identifier CONSTANT)

public:
    QString label;
    QString identifier;
};

// What the transition step dialog shows: immutable, replaced whole.
class TransitionStepDialogState {
    Q_GADGET
    QML_VALUE_TYPE(transitionStepDialogState)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString cueType READ cueType CONSTANT)
    Q_PROPERTY(QString countInBars READ countInBars CONSTANT)
    Q_PROPERTY(QString minutes READ minutes CONSTANT)
    Q_PROPERTY(QString seconds READ seconds CONSTANT)
    Q_PROPERTY(QString voiceText READ voiceText CONSTANT)
    // Empty for the default voice.
    Q_PROPERTY(QString voiceIdentifier READ voiceIdentifier CONSTANT)
    Q_PROPERTY(QString customFilePath READ customFilePath CONSTANT)
    Q_PROPERTY(QString customFileDisplayName READ customFileDisplayName CONSTANT)
    // Field messages after "Save", empty when the field passed.
    Q_PROPERTY(QString countInBarsError MEMBER countInBarsError CONSTANT)
    Q_PROPERTY(QString minutesError MEMBER minutesError CONSTANT)
    Q_PROPERTY(QString secondsError MEMBER secondsError CONSTANT)
    Q_PROPERTY(QString voiceTextError MEMBER voiceTextError CONSTANT)
    Q_PROPERTY(bool voicesLoading MEMBER voicesLoading CONSTANT)
    // Why voices cannot be chosen; empty when they can.
    Q_PROPERTY(QString voiceStatus MEMBER voiceStatus CONSTANT)
    // VoiceOption values: "Default" first, then each voice.
    Q_PROPERTY(QVariantList voices MEMBER voices CONSTANT)
    Q_PROPERTY(bool voicePreviewPlaying MEMBER voicePreviewPlaying CONSTANT)
    Q_PROPERTY(bool filePreviewPlaying MEMBER filePreviewPlaying CONSTANT)
    // The voice preview needs text and usable voices.
    Q_PROPERTY(bool canPreviewVoice READ canPreviewVoice CONSTANT)

public:
    QString type() const;
    QString cueType() const;
    QString countInBars() const { return QString::fromStdString(fields.countInBars); }
    QString minutes() const { return QString::fromStdString(fields.minutes); }
    QString seconds() const { return QString::fromStdString(fields.seconds); }
    QString voiceText() const { return QString::fromStdString(fields.voiceText); }
    QString voiceIdentifier() const { return QString::fromStdString(fields.voiceIdentifier.value_or("")); }
    QString customFilePath() const { return QString::fromStdString(fields.customFilePath); }
    QString customFileDisplayName() const { return QString::fromStdString(fields.customFileDisplayName); }
    bool canPreviewVoice() const;

    TransitionStepFormFields fields;
    QString countInBarsError;
    QString minutesError;
    QString secondsError;
    QString voiceTextError;
    bool voicesLoading = true;
    QString voiceStatus;
    QVariantList voices;
    bool voicePreviewPlaying = false;
    bool filePreviewPlaying = false;
};

// The form in which the setlist editor adds or edits one transition step.
// "Save" checks the shown fields; when they pass, it hands the step to the
// controller together with the files a pick replaced (deleted after the
// save) and answers true so that the view closes. Closing otherwise saves and
// deletes nothing. Work that completes after closing is dropped. UI thread.
class TransitionStepDialog final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the transition step dialogs.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(zentrik::TransitionStepDialogState state READ state NOTIFY stateChanged)
    // The choices of the two drop-downs, by value name, in their order.
    Q_PROPERTY(QStringList stepTypes READ stepTypes CONSTANT)
    Q_PROPERTY(QStringList cueTypes READ cueTypes CONSTANT)

public:
    struct Services {
        SetlistsScreenController &controller;
        IAudioEngine &engine;
        const LinkedAudioPicker &picker;
        LinkedAudioImportService &importService;
        // The factor of file previews (the mixer's cue factor at opening).
        double previewVolume;
    };

    // `step`: the step to edit, none to add one.
    TransitionStepDialog(Services services, std::string setlistId, std::string itemId,
                         std::optional<SetlistTransitionStep> step, QObject *parent = nullptr);
    ~TransitionStepDialog() override;

    QString title() const;
    const TransitionStepDialogState &state() const { return _state; }

    static QStringList stepTypes();
    static QStringList cueTypes();
    // "Count-in bars" … for a step type's name; "Interval signal" … for a cue type's.
    Q_INVOKABLE static QString stepTypeLabel(const QString &typeName);
    Q_INVOKABLE static QString cueTypeLabel(const QString &cueTypeName);

    Q_INVOKABLE void setType(const QString &typeName);
    Q_INVOKABLE void setCueType(const QString &cueTypeName);
    Q_INVOKABLE void setCountInBars(const QString &text);
    Q_INVOKABLE void setMinutes(const QString &text);
    Q_INVOKABLE void setSeconds(const QString &text);
    Q_INVOKABLE void setVoiceText(const QString &text);
    // Empty: the default voice.
    Q_INVOKABLE void setVoiceIdentifier(const QString &identifier);
    Q_INVOKABLE void pickCustomFile();
    Q_INVOKABLE void toggleVoicePreview();
    Q_INVOKABLE void toggleFilePreview();
    // True when the step went to the controller and the view should close.
    Q_INVOKABLE bool save();
    // Cancel or dismissal: nothing is saved or deleted.
    Q_INVOKABLE void close();

    // The step "Save" would hand over, once the fields passed.
    SetlistTransitionStep builtStep() const;
    const std::vector<std::string> &replacedFiles() const { return _replacedFiles; }

signals:
    void stateChanged();
    // A short message for the snack bar.
    void notice(const QString &message);

private:
    void changeFields(TransitionStepFormFields fields);
    // Replaces one text field.
    void changeText(std::string TransitionStepFormFields::*field, const QString &text);
    void replace(TransitionStepDialogState state);
    QCoro::Task<void> loadVoices();
    QCoro::Task<void> pickAndImport();
    QCoro::Task<void> previewVoice();
    QCoro::Task<void> previewFile();
    QCoro::Task<void> stopPreviews(bool voice);

    Services _services;
    std::string _setlistId;
    std::string _itemId;
    std::optional<SetlistTransitionStep> _editedStep;
    TransitionStepDialogState _state;
    std::vector<std::string> _replacedFiles;
    bool _open = true;
    zt::log::Logger _logger{"TransitionStepDialog"};
};

}  // namespace zentrik
