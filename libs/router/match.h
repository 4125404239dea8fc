#pragma once

#include "router/route.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zt::router {

using Parameters = std::map<QString, QString>;

// A page of a matched location: one per route level from the branch's root down.
struct MatchedPage {
    // The location that shows this page ("/songs/x" for the ":id" level of
    // "/songs/x/live"); pages with equal keys are the same page.
    QString key;
    QString page;
    Transition transition = Transition::platformDefault;
    // The parameters of this level and of the levels above it.
    Parameters parameters;
    bool operator==(const MatchedPage &) const = default;
};

struct RouteMatch {
    int branch = 0;
    // The location without a trailing "/".
    QString location;
    // Root first, the shown page last.
    std::vector<MatchedPage> pages;
    bool operator==(const RouteMatch &) const = default;
};

// The route levels a location runs through, or none when it matches no route
// completely. Locations are absolute paths; one trailing "/" is ignored;
// segments are percent-decoded for parameters.
std::optional<RouteMatch> matchLocation(const RouteTable &routes, const QString &location);

}  // namespace zt::router
