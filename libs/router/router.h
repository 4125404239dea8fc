#pragma once

#include "router/branch_navigator.h"
#include "router/match.h"
#include "router/route.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <memory>
#include <vector>

namespace zt::router {

// Where the router stands; replaced whole on every navigation.
struct RouterState {
    Q_GADGET
    QML_VALUE_TYPE(routerState)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(int branch MEMBER branch)
    Q_PROPERTY(bool unmatched MEMBER unmatched)

public:
    // The current branch's location, or the path that matched no route.
    QString location;
    int branch = 0;
    // True while an unmatched path is shown: the view shows its error page.
    bool unmatched = false;
    bool operator==(const RouterState &) const = default;
};

// A path router over a route table with one navigator per branch (top-level
// route). Each navigator keeps its page stack while another branch is shown.
// UI thread only.
class Router final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Routers are built by the application.")
    Q_PROPERTY(zt::router::RouterState state READ state NOTIFY stateChanged)
    Q_PROPERTY(int branchCount READ branchCount CONSTANT)

public:
    // Each branch starts at its root route; then the router goes to
    // `initialLocation`.
    Router(RouteTable routes, const QString &initialLocation, QObject *parent = nullptr);

    RouterState state() const { return _state; }
    int branchCount() const { return static_cast<int>(_navigators.size()); }
    const RouteTable &routes() const { return _routes; }

    // Shows the location in its branch, switching branch when it belongs to
    // another one; the branch's stack becomes the location's pages. A path
    // that matches no route shows the error page and leaves every stack alone.
    Q_INVOKABLE void go(const QString &location);
    // Shows the branch at its last location; the current branch is a no-op.
    Q_INVOKABLE void goBranch(int branch);
    // Removes the current branch's top page; false at its root. Leaves the
    // error page first when one is shown.
    Q_INVOKABLE bool pop();
    Q_INVOKABLE zt::router::BranchNavigator *navigator(int branch) const;

signals:
    void stateChanged();

private:
    void _setState(RouterState state);

    RouteTable _routes;
    std::vector<BranchNavigator *> _navigators;
    RouterState _state;
};

}  // namespace zt::router
