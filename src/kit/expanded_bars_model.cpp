#include "kit/expanded_bars_model.h"

#include "core/domain/song_playback_length.h"

#include <QString>
#include <QVariantList>

namespace zentrik {

void ExpandedBarsModel::showSong(const Song &song) {
    Shown shown{song.endBar(), song.beatsPerBar(), song.loops(), song.beatPatterns()};
    if (_shown == shown) return;
    beginResetModel();
    _shown = std::move(shown);
    _layout.emplace(song);
    _rows = static_cast<int>(_layout->rowCount(maxPlaybackBars));
    endResetModel();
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
