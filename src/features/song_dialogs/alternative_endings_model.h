#pragma once

#include "features/song_dialogs/loop_dialog_model.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

namespace zentrik {

// The loop dialog's endings as a list view sees them: one row per pass, role
// "ending": pass, enabled, lengthText, and the lists tempoChanges, songEvents
// and beatPatterns of {id, title, subtitle} in bar order. A row is made when
// the view asks for it, so that a repeat count of 99,999 builds the endings
// in view and nothing else. Reads the dialog's model, which outlives it.
class AlternativeEndingsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the loop dialog")

public:
    enum Role { endingRole = Qt::UserRole + 1 };

    explicit AlternativeEndingsModel(const LoopDialogModel &model, QObject *parent = nullptr);

    // The repeat count changed: passes were added or removed at the end, and
    // the drafts of the passes that stay were made anew. The rows that stay
    // keep their delegates.
    void passesChanged();
    // The draft of one pass changed.
    void passChanged(std::int64_t pass);
    // The row's ending, as the role gives it.
    Q_INVOKABLE QVariantMap endingAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const LoopDialogModel &_model;
    int _rows;
};

}  // namespace zentrik
