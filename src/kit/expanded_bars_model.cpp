#include "kit/expanded_bars_model.h"

#include "core/domain/song_playback_length.h"

#include <QString>
#include <QVariantList>

namespace zentrik {

// A new end bar alone adds or drops rows at the end only (the walk up to the
// lower end bar is the same), so the rows in view keep their delegates while
// an end bar is typed; any other change makes every row anew.
void ExpandedBarsModel::showSong(const Song &song) {
    Shown shown{song.endBar(), song.beatsPerBar(), song.loops(), song.beatPatterns()};
    if (_shown == shown) return;
    const bool endBarOnly = _shown && _shown->beatsPerBar == shown.beatsPerBar &&
                            _shown->loops == shown.loops && _shown->beatPatterns == shown.beatPatterns;
    _shown = std::move(shown);
    ExpandedBarLayout layout(song);
    const int rows = static_cast<int>(layout.rowCount(maxPlaybackBars));
    if (!endBarOnly) {
        beginResetModel();
        _layout.emplace(std::move(layout));
        _rows = rows;
        endResetModel();
        return;
    }
    if (rows > _rows) {
        beginInsertRows({}, _rows, rows - 1);
        _layout.emplace(std::move(layout));
        _rows = rows;
        endInsertRows();
    } else if (rows < _rows) {
        beginRemoveRows({}, rows, _rows - 1);
        _layout.emplace(std::move(layout));
        _rows = rows;
        endRemoveRows();
    } else {
        _layout.emplace(std::move(layout));
    }
}

void ExpandedBarsModel::clear() {
    if (!_shown) return;
    beginResetModel();
    _shown.reset();
    _layout.reset();
    _rows = 0;
    endResetModel();
}

int ExpandedBarsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : _rows;
}

QVariant ExpandedBarsModel::data(const QModelIndex &index, int role) const {
    if (!_layout || !index.isValid() || index.row() >= _rows) return {};
    const ExpandedBar bar = _layout->at(index.row());
    if (role == labelRole) return QString::fromStdString(expandedBarLabel(bar));
    if (role == accentsRole) {
        QVariantList accents;
        accents.reserve(static_cast<qsizetype>(bar.accents.size()));
        for (AccentLevel level : bar.accents) accents.append(static_cast<int>(level));
        return accents;
    }
    return {};
}

QHash<int, QByteArray> ExpandedBarsModel::roleNames() const {
    return {{labelRole, "label"}, {accentsRole, "accents"}};
}

}  // namespace zentrik
