#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zt::router {

// How a page enters and leaves; the view decides what each one looks like.
enum class Transition : std::uint8_t { platformDefault, slideFade, slideUp };

// One level of a route tree. `segment` is matched against one path segment:
// a top-level route writes it with its leading "/" ("/songs"), a parameter is
// ":name" and matches any non-empty segment, anything else matches literally.
struct Route {
    QString segment;
    // The name of the view the shell shows for this route.
    QString page;
    Transition transition = Transition::platformDefault;
    std::vector<Route> children;
};

// One top-level route per branch, in branch order.
using RouteTable = std::vector<Route>;

}  // namespace zt::router
