/*
 * Binds the dialog's QML to a model that the controller owns by value. The properties are
 * read-only and convert straight from the model, so no second copy can drift from it; QML changes
 * values through the invokable setters. The changeable properties share one signal, so a single
 * edit refreshes them together, including accents altered by a new bar index.
 */
#pragma once

#include "features/song_dialogs/beat_pattern_dialog_model.h"
#include "features/song_dialogs/record_dialog_controller.h"

#include <QStringList>

namespace zentrik {

// The beat pattern dialog as QML sees it. Accents appear as their letters
// (H, N, L, M), the subdivision as its index in `subdivisionLabels`.
class BeatPatternDialogController final : public RecordDialogController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the song editor")
    Q_PROPERTY(QString barIndexText READ barIndexText NOTIFY changed)
    Q_PROPERTY(QString repeatPassText READ repeatPassText NOTIFY changed)
    Q_PROPERTY(QStringList accents READ accents NOTIFY changed)
    Q_PROPERTY(int subdivision READ subdivision NOTIFY changed)
    Q_PROPERTY(QStringList subdivisionLabels READ subdivisionLabels CONSTANT)

public:
    // Passing another generator makes the ids of new records predictable, for instance in a test.
    explicit BeatPatternDialogController(BeatPatternDialogModel model,
                                         RecordIdGenerator newId = newRandomRecordId,
                                         QObject *parent = nullptr);

    QString title() const override { return QString::fromStdString(_model.title()); }
    QString barIndexText() const { return QString::fromStdString(_model.barIndexText()); }
    QString repeatPassText() const { return QString::fromStdString(_model.repeatPassText()); }
    QStringList accents() const;
    // The enumerator's number doubles as the index into subdivisionLabels, and setSubdivision
    // casts it back.
    int subdivision() const { return static_cast<int>(_model.subdivision()); }
    QStringList subdivisionLabels() const;
    // Empty until a save succeeds. The reference points into this controller, and the next trySave
    // overwrites what it refers to.
    const std::optional<SongBarBeatPattern> &result() const { return _result; }

    Q_INVOKABLE void setBarIndexText(const QString &text);
    Q_INVOKABLE void setRepeatPassText(const QString &text);
    Q_INVOKABLE void setSubdivision(int index);
    Q_INVOKABLE void cycleAccent(int beat);

protected:
    bool trySave() override;
    // Judges the current texts without touching the errors stored by the last save.
    FormValidation currentValidation() const override { return _model.validation(); }

private:
    BeatPatternDialogModel _model;
    // Used only when a new record is saved; an edited one keeps its id.
    RecordIdGenerator _newId;
    std::optional<SongBarBeatPattern> _result;
};

}  // namespace zentrik
