#include "features/songs/tile_list_model.h"

namespace zentrik {

// The tiles before and after the first and last place whose key differs stay
// (changed in place when their text differs); the places between are removed
// and inserted. An added, deleted or moved record touches its own rows only.
void TileListModel::show(std::vector<SongEditorTile> tiles) {
    const std::size_t before = _tiles.size();
    const std::size_t after = tiles.size();
    std::size_t head = 0;
    while (head < before && head < after && _tiles[head].key == tiles[head].key) ++head;
    std::size_t tail = 0;
    while (tail < before - head && tail < after - head &&
           _tiles[before - 1 - tail].key == tiles[after - 1 - tail].key)
        ++tail;

    if (before - tail > head) {
        beginRemoveRows({}, static_cast<int>(head), static_cast<int>(before - tail - 1));
        _tiles.erase(_tiles.begin() + static_cast<std::ptrdiff_t>(head),
                     _tiles.begin() + static_cast<std::ptrdiff_t>(before - tail));
        endRemoveRows();
    }
    if (after - tail > head) {
        beginInsertRows({}, static_cast<int>(head), static_cast<int>(after - tail - 1));
        _tiles.insert(_tiles.begin() + static_cast<std::ptrdiff_t>(head),
                      tiles.begin() + static_cast<std::ptrdiff_t>(head),
                      tiles.begin() + static_cast<std::ptrdiff_t>(after - tail));
        endInsertRows();
    }
    for (std::size_t row = 0; row < after; ++row) {
        if (tiles[row] == _tiles[row]) continue;
        _tiles[row] = std::move(tiles[row]);
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed, {tileRole});
    }
}

int TileListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_tiles.size());
}

QVariant TileListModel::data(const QModelIndex &index, int role) const {
    if (role != tileRole || !index.isValid() || index.row() >= rowCount()) return {};
    return QVariant::fromValue(_tiles[static_cast<std::size_t>(index.row())]);
}

QHash<int, QByteArray> TileListModel::roleNames() const {
    return {{tileRole, "tile"}};
}

}  // namespace zentrik
