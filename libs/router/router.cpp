/*
 * Keeps one navigator per top-level route and a single state that says which branch and location
 * is shown. Navigation first changes the stack of the branch concerned and then replaces the
 * state, so that listeners of stateChanged find the pages already in place.
 */
#include "router/router.h"

namespace zt::router {

Router::Router(RouteTable routes, const QString &initialLocation, QObject *parent)
    : QObject(parent), _routes(std::move(routes)) {
    for (const Route &root : _routes) {
        // A root that matches nothing still gets a navigator with no pages, so that branch numbers
        // stay equal to route indexes.
        auto match = matchLocation(_routes, root.segment);
        _navigators.push_back(
            new BranchNavigator(match ? std::move(match->pages) : std::vector<MatchedPage>{}, this));
    }
    // Set before go(), so that an unmatched initial location leaves a valid branch 0 behind it.
    if (!_navigators.empty()) _state.location = _navigators.front()->location();
    go(initialLocation);
}

void Router::go(const QString &location) {
    auto match = matchLocation(_routes, location);
    if (!match) {
        // Keeps the branch, which pop() needs to return from the error page.
        _setState({location, _state.branch, true});
        return;
    }
    _navigators[static_cast<std::size_t>(match->branch)]->setPages(std::move(match->pages));
    _setState({match->location, match->branch, false});
}

void Router::goBranch(int branch) {
    if (branch < 0 || branch >= branchCount()) return;
    _setState({navigator(branch)->location(), branch, false});
}

bool Router::pop() {
    // Leaving the error page counts as the pop; the stack below loses no page.
    if (_state.unmatched) {
        goBranch(_state.branch);
        return true;
    }
    BranchNavigator *current = navigator(_state.branch);
    std::vector<MatchedPage> pages = current->pages();
    if (pages.size() < 2) return false;
    pages.pop_back();
    // The shorter stack shares its whole length with the old one, so just the top row is removed.
    current->setPages(std::move(pages));
    _setState({current->location(), _state.branch, false});
    return true;
}

BranchNavigator *Router::navigator(int branch) const {
    if (branch < 0 || branch >= branchCount()) return nullptr;
    return _navigators[static_cast<std::size_t>(branch)];
}

void Router::_setState(RouterState state) {
    if (state == _state) return;
    _state = std::move(state);
    emit stateChanged();
}

}  // namespace zt::router
