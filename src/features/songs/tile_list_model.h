#pragma once

#include "features/songs/song_editor_form_state.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include <vector>

namespace zentrik {

// The tiles of one section of the song editor (role "tile", a SongEditorTile).
// A new list changes only the rows that differ from the shown ones (by record:
// inserted, removed, or changed in place), so that an edit rebuilds no tile it
// does not change. UI thread.
class TileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the song editor form")

public:
    enum Role { tileRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void show(std::vector<SongEditorTile> tiles);
    const std::vector<SongEditorTile> &tiles() const { return _tiles; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<SongEditorTile> _tiles;
};

}  // namespace zentrik
