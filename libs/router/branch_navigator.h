#pragma once

#include "router/match.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include <vector>

namespace zt::router {

// The page stack of one branch, root first, as a list model: a view that
// keeps one item per row keeps the pages whose key did not change alive, with
// their state, while pages above them are replaced. UI thread only.
class BranchNavigator final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Navigators belong to their router.")
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, PageRole, TransitionRole, ParametersRole, IsTopRole };
    Q_ENUM(Role)

    explicit BranchNavigator(std::vector<MatchedPage> pages, QObject *parent = nullptr);

    QString location() const;
    const std::vector<MatchedPage> &pages() const { return _pages; }

    // Replaces the stack: the rows above the last page whose key is unchanged
    // are removed and the new ones inserted.
    void setPages(std::vector<MatchedPage> pages);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void locationChanged();

private:
    std::vector<MatchedPage> _pages;
};

}  // namespace zt::router
