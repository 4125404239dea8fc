#pragma once

#include "kit/accent_expansion.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include <optional>

namespace zentrik {

// The rows ZTLoopExpandedAccentGrid shows for a song (roles "label", text, and
// "accents", AccentLevel values as numbers, high = 0), made only when the view
// asks for a row, so that a list view builds the rows in view and nothing
// else. Shows no more rows than a song may play. UI thread.
class ExpandedBarsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ for a song")

public:
    enum Role { labelRole = Qt::UserRole + 1, accentsRole };

    using QAbstractListModel::QAbstractListModel;

    // Shows the song's rows. A song whose end bar, meter, loops and beat
    // patterns are those shown already changes nothing (no reset).
    void showSong(const Song &song);
    // No rows.
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // What the rows depend on.
    struct Shown {
        std::int64_t endBar;
        std::int64_t beatsPerBar;
        std::vector<SongLoop> loops;
        std::vector<SongBarBeatPattern> beatPatterns;
        bool operator==(const Shown &) const = default;
    };

    std::optional<Shown> _shown;
    std::optional<ExpandedBarLayout> _layout;
    int _rows = 0;
};

}  // namespace zentrik
