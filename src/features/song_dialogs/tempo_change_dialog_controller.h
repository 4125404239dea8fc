/*
 * Presents the tempo change model to QML, converting its strings to QString and announcing changes
 * through one shared signal. QML reads the properties and writes through the invokable setters;
 * the opener reads result() after a successful save.
 */
#pragma once

#include "features/song_dialogs/record_dialog_controller.h"
#include "features/song_dialogs/tempo_change_dialog_model.h"

namespace zentrik {

// The tempo change dialog as QML sees it.
class TempoChangeDialogController final : public RecordDialogController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the song editor")
    Q_PROPERTY(QString barIndexText READ barIndexText NOTIFY changed)
    Q_PROPERTY(qint64 bpm READ bpm NOTIFY changed)
    Q_PROPERTY(QString bpmText READ bpmText NOTIFY changed)
    Q_PROPERTY(qint64 beatsPerBar READ beatsPerBar NOTIFY changed)
    Q_PROPERTY(qint64 beatUnit READ beatUnit NOTIFY changed)

public:
    explicit TempoChangeDialogController(TempoChangeDialogModel model,
                                         RecordIdGenerator newId = newRandomRecordId,
                                         QObject *parent = nullptr);

    QString title() const override { return QString::fromStdString(_model.title()); }
    QString barIndexText() const { return QString::fromStdString(_model.barIndexText()); }
    qint64 bpm() const { return _model.bpm(); }
    // The text as typed, which can differ from bpm() while it is not a valid tempo.
    QString bpmText() const { return QString::fromStdString(_model.bpmText()); }
    qint64 beatsPerBar() const { return _model.beatsPerBar(); }
    qint64 beatUnit() const { return _model.beatUnit(); }
    // Empty until a save succeeds; a failed save empties it again.
    const std::optional<SongTempoChange> &result() const { return _result; }

    Q_INVOKABLE void setBarIndexText(const QString &text);
    Q_INVOKABLE void setBpmText(const QString &text);
    // For steps and sliders; typed input goes through setBpmText(), which keeps the text
    // unaltered.
    Q_INVOKABLE void setBpm(qint64 bpm);
    Q_INVOKABLE void setBeatsPerBar(qint64 beatsPerBar);
    Q_INVOKABLE void setBeatUnit(qint64 beatUnit);

protected:
    bool trySave() override;
    // Judges the current texts without touching the errors kept from the last save.
    FormValidation currentValidation() const override { return _model.validation(); }

private:
    TempoChangeDialogModel _model;
    RecordIdGenerator _newId;
    std::optional<SongTempoChange> _result;
};

}  // namespace zentrik
