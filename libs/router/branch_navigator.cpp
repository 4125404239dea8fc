/*
 * Turns the difference between the shown page stack and a new one into row removals and insertions
 * that a view can follow. Both stacks are compared by key from the root up; the common prefix
 * stays in place, and what lies above it is removed before the new pages go in. The location is
 * the key of the last page, so its change is announced after the rows have settled.
 */
#include "router/branch_navigator.h"

#include <QVariantMap>

#include <algorithm>

namespace zt::router {

BranchNavigator::BranchNavigator(std::vector<MatchedPage> pages, QObject *parent)
    : QAbstractListModel(parent), _pages(std::move(pages)) {}

QString BranchNavigator::location() const {
    return _pages.empty() ? QString() : _pages.back().key;
}

void BranchNavigator::setPages(std::vector<MatchedPage> pages) {
    const auto [keptOld, keptNew] =
        std::mismatch(_pages.begin(), _pages.end(), pages.begin(), pages.end(),
                      [](const MatchedPage &a, const MatchedPage &b) { return a.key == b.key; });
    // Going from /songs, /songs/x, /songs/x/live to /songs, /songs/y gives kept = 1: rows 1 and 2
    // are removed, then a new row 1 is inserted.
    const int kept = static_cast<int>(keptOld - _pages.begin());
    const int oldCount = static_cast<int>(_pages.size());
    const int newCount = static_cast<int>(pages.size());
    // Taken before the rows change, since location() reads the last page of the live stack.
    const QString oldLocation = location();
    // Skipped when nothing is to go, because a model may not announce an empty row range.
    if (kept < oldCount) {
        beginRemoveRows({}, kept, oldCount - 1);
        _pages.erase(_pages.begin() + kept, _pages.end());
        endRemoveRows();
    }
    if (kept < newCount) {
        beginInsertRows({}, kept, newCount - 1);
        _pages.insert(_pages.end(), std::make_move_iterator(pages.begin() + kept),
                      std::make_move_iterator(pages.end()));
        endInsertRows();
    }
    // The kept rows hold the same pages, but whether one is on top depends on the row count, which
    // may have changed.
    if (kept > 0) emit dataChanged(index(0), index(kept - 1), {IsTopRole});
    if (location() != oldLocation) emit locationChanged();
}

int BranchNavigator::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_pages.size());
}

QVariant BranchNavigator::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MatchedPage &page = _pages[static_cast<std::size_t>(index.row())];
    switch (role) {
        case KeyRole:
            return page.key;
        case PageRole:
            return page.page;
        case TransitionRole:
            return static_cast<int>(page.transition);
        case ParametersRole: {
            QVariantMap parameters;
            for (const auto &[name, value] : page.parameters) parameters.insert(name, value);
            return parameters;
        }
        case IsTopRole:
            return index.row() == rowCount() - 1;
        default:
            return {};
    }
}

QHash<int, QByteArray> BranchNavigator::roleNames() const {
    return {{KeyRole, "key"},
            {PageRole, "page"},
            {TransitionRole, "transition"},
            {ParametersRole, "parameters"},
            {IsTopRole, "isTop"}};
}

}  // namespace zt::router
