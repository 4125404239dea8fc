#pragma once

#include "features/song_dialogs/alternative_endings_model.h"
#include "features/song_dialogs/beat_pattern_dialog_controller.h"
#include "features/song_dialogs/loop_dialog_model.h"
#include "features/song_dialogs/record_dialog_controller.h"
#include "features/song_dialogs/song_event_dialog_controller.h"
#include "features/song_dialogs/tempo_change_dialog_controller.h"

namespace zentrik {

// The loop dialog with its alternative endings as QML sees it. `endings` is a
// list model with one row per pass (AlternativeEndingsModel), told of each
// change once: a new repeat count makes every row anew, an ending's edit
// changes its own row. The sub-dialogs of an ending are opened here; a result
// they return while the loop dialog is open goes into that ending's draft.
class LoopDialogController final : public RecordDialogController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the song editor")
    Q_PROPERTY(QString startBarText READ startBarText NOTIFY changed)
    Q_PROPERTY(QString endBarText READ endBarText NOTIFY changed)
    Q_PROPERTY(QString repeatCountText READ repeatCountText NOTIFY changed)
    Q_PROPERTY(zentrik::AlternativeEndingsModel *endings READ endings CONSTANT)

public:
    LoopDialogController(LoopDialogModel model, SongEventDialogController::Services services,
                         RecordIdGenerator newId = newRandomRecordId, QObject *parent = nullptr);

    QString title() const override { return QString::fromStdString(_model.title()); }
    QString startBarText() const { return QString::fromStdString(_model.startBarText()); }
    QString endBarText() const { return QString::fromStdString(_model.endBarText()); }
    QString repeatCountText() const { return QString::fromStdString(_model.repeatCountText()); }
    AlternativeEndingsModel *endings() { return &_endings; }
    const LoopDialogModel &model() const { return _model; }
    const std::optional<SavedLoop> &result() const { return _result; }

    Q_INVOKABLE void setStartBarText(const QString &text);
    Q_INVOKABLE void setEndBarText(const QString &text);
    Q_INVOKABLE void setRepeatCountText(const QString &text);
    Q_INVOKABLE void setEndingEnabled(qint64 pass, bool enabled);
    Q_INVOKABLE void setEndingLength(qint64 pass, const QString &text);

    // The sub-dialog for adding (empty id) or editing the entry with the id;
    // null when the pass has no draft or no such entry. Owned by this dialog.
    Q_INVOKABLE zentrik::TempoChangeDialogController *openTempoChange(qint64 pass, const QString &id);
    Q_INVOKABLE zentrik::SongEventDialogController *openSongEvent(qint64 pass, const QString &id);
    Q_INVOKABLE zentrik::BeatPatternDialogController *openBeatPattern(qint64 pass, const QString &id);
    Q_INVOKABLE void deleteTempoChange(qint64 pass, const QString &id);
    Q_INVOKABLE void deleteSongEvent(qint64 pass, const QString &id);
    Q_INVOKABLE void deleteBeatPattern(qint64 pass, const QString &id);

protected:
    bool trySave() override;
    FormValidation currentValidation() const override { return _model.validation(); }

private:
    // Hands the sub-dialog's result to `put` once it is accepted, unless this
    // dialog has closed. The sub-dialog stays until this one goes: its view
    // reads it until the view itself is gone.
    template <typename Dialog, typename Put>
    Dialog *adopt(Dialog *dialog, std::int64_t pass, Put put);
    // Applies the change to the model; then the row of the pass changed
    // (none: no ending changed).
    void edit(auto change, std::optional<std::int64_t> pass = std::nullopt);

    LoopDialogModel _model;
    AlternativeEndingsModel _endings{_model};
    SongEventDialogController::Services _services;
    RecordIdGenerator _newId;
    std::optional<SavedLoop> _result;
};

}  // namespace zentrik
