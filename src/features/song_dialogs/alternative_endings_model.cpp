/*
 * Presents the loop dialog's endings to a list view without storing any of them. The only state
 * kept here is the row count last announced to the views; each ending is built from the dialog
 * model's draft when asked for. The dialog model sends no signals to this class, so passesChanged
 * or passChanged has to be called after the model has changed.
 */
#include "features/song_dialogs/alternative_endings_model.h"

#include "features/songs/song_editor_texts.h"

#include <QVariantList>

namespace zentrik {

namespace {

// Keeps the records' order; title and subtitle are callables that turn one record into a
// std::string.
template <typename Record, typename Title, typename Subtitle>
QVariantList entries(const std::vector<Record> &records, Title title, Subtitle subtitle) {
    QVariantList list;
    for (const Record &record : records) {
        list.append(QVariantMap{{"id", QString::fromStdString(record.id())},
                                {"title", QString::fromStdString(title(record))},
                                {"subtitle", QString::fromStdString(subtitle(record))}});
    }
    return list;
}

}  // namespace

AlternativeEndingsModel::AlternativeEndingsModel(const LoopDialogModel &model, QObject *parent)
    : QAbstractListModel(parent), _model(model), _rows(static_cast<int>(model.passCount())) {}

void AlternativeEndingsModel::passesChanged() {
    const int rows = static_cast<int>(_model.passCount());
    if (rows > _rows) {
        // The range is inclusive: going from 3 to 5 passes inserts rows 3 to 4.
        beginInsertRows({}, _rows, rows - 1);
        _rows = rows;
        endInsertRows();
    } else if (rows < _rows) {
        // Going from 5 to 2 passes removes rows 2 to 4. The count changes between the begin and
        // end calls, as Qt's model protocol requires.
        beginRemoveRows({}, rows, _rows - 1);
        _rows = rows;
        endRemoveRows();
    }
    // With no rows left, index(_rows - 1) would be invalid, hence the check.
    if (_rows > 0) emit dataChanged(index(0), index(_rows - 1), {endingRole});
}

void AlternativeEndingsModel::passChanged(std::int64_t pass) {
    // Passes count from 1 and rows from 0, so pass 3 is row 2. A pass without an announced row is
    // ignored.
    if (pass < 1 || pass > _rows) return;
    const QModelIndex row = index(static_cast<int>(pass - 1));
    emit dataChanged(row, row, {endingRole});
}

QVariantMap AlternativeEndingsModel::endingAt(int row) const {
    // A row whose pass has no draft gives an empty map.
    const auto draft = _model.draftForPass(row + 1);
    if (!draft) return {};
    return QVariantMap{
        {"pass", QVariant::fromValue<qint64>(draft->pass)},
        {"enabled", draft->enabled},
        {"lengthText", QString::fromStdString(draft->lengthText)},
        {"tempoChanges",
         entries(
             draft->tempoChanges,
             [](const SongTempoChange &change) { return "Bar " + std::to_string(change.barIndex()); },
             [](const SongTempoChange &change) {
                 return tempoMeterText(change.bpm(), change.beatsPerBar(), change.beatUnit());
             })},
        {"songEvents", entries(draft->songEvents, songEventTileTitle, songEventSubtitle)},
        {"beatPatterns", entries(draft->beatPatterns, beatPatternTileTitle, beatPatternSubtitle)}};
}

int AlternativeEndingsModel::rowCount(const QModelIndex &parent) const {
    // The list is flat, so a valid parent, meaning one of its rows, has no children.
    return parent.isValid() ? 0 : _rows;
}

QVariant AlternativeEndingsModel::data(const QModelIndex &index, int role) const {
    // Bounded by the announced count, not by the model's current one, so the answers agree with
    // rowCount until passesChanged runs.
    if (role != endingRole || !index.isValid() || index.row() >= _rows) return {};
    return endingAt(index.row());
}

QHash<int, QByteArray> AlternativeEndingsModel::roleNames() const {
    return {{endingRole, "ending"}};
}

}  // namespace zentrik
