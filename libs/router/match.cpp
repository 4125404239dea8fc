/*
 * Resolves a path to a branch and its stack of pages by walking the route tree one segment at a
 * time. The first segment picks the top-level route, and a recursive search with backtracking
 * matches the rest, adding one page per level.
 */
#include "router/match.h"

#include <QUrl>

namespace zt::router {

namespace {

bool isParameter(const QString &segment) {
    return segment.startsWith(u':');
}

// Depth-first over the children in declaration order: the first route that
// consumes every segment wins.
bool matchBelow(const std::vector<Route> &routes, const QStringList &segments, qsizetype next,
                const QString &parentKey, const Parameters &parentParameters,
                std::vector<MatchedPage> &pages) {
    if (next == segments.size()) return true;
    const QString &segment = segments.at(next);
    for (const Route &route : routes) {
        // A fresh copy for each candidate, so that a parameter set by a route that fails further
        // down does not leak into its siblings.
        Parameters parameters = parentParameters;
        if (isParameter(route.segment)) {
            // An empty segment, as in "/songs//live", fills no parameter.
            if (segment.isEmpty()) continue;
            parameters[route.segment.mid(1)] = QUrl::fromPercentEncoding(segment.toUtf8());
        } else if (route.segment != segment) {
            continue;
        }
        const QString key = parentKey + u'/' + segment;
        pages.push_back({key, route.page, route.transition, parameters});
        if (matchBelow(route.children, segments, next + 1, key, parameters, pages)) return true;
        // The levels below did not fit: takes this page back before the next sibling is tried.
        pages.pop_back();
    }
    return false;
}

}  // namespace

std::optional<RouteMatch> matchLocation(const RouteTable &routes, const QString &location) {
    if (!location.startsWith(u'/')) return std::nullopt;
    QString path = location;
    // A lone "/" is kept, as it is the root path itself.
    if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // "/songs/x" becomes "songs", "x"; "/" becomes one empty segment, which a top-level route
    // written "/" matches.
    const QStringList segments = path.mid(1).split(u'/');
    for (std::size_t branch = 0; branch < routes.size(); ++branch) {
        const Route &root = routes[branch];
        if (root.segment.mid(1) != segments.first()) continue;
        // The field before the first "/" is empty, so fields 0 to 1 of "/songs/x" give "/songs".
        std::vector<MatchedPage> pages{{path.section(u'/', 0, 1), root.page, root.transition, {}}};
        if (matchBelow(root.children, segments, 1, pages.front().key, {}, pages))
            return RouteMatch{static_cast<int>(branch), path, std::move(pages)};
    }
    return std::nullopt;
}

}  // namespace zt::router
