/*
 * Builds the route tables of both layouts from one template and derives live locations from the
 * same section paths. Desktop and mobile differ only in their page names and in the live page's
 * transition, so the location rules hold for both.
 */
#include "app/router/app_routes.h"

#include <QStringList>

namespace zentrik {

namespace {

using zt::router::Route;
using zt::router::RouteTable;
using zt::router::Transition;

Route liveRoute(Transition transition) {
    return {QStringLiteral("live"), pages::live, transition, {}};
}

// A section of a list and its items, each item with its live page.
Route itemSection(const QString &path, const QString &listPage, const QString &itemPage,
                  Transition liveTransition) {
    // Nesting puts the live page below its item: for /songs the locations are /songs, /songs/:id
    // and /songs/:id/live.
    Route item{QStringLiteral(":id"), itemPage, Transition::slideFade, {liveRoute(liveTransition)}};
    return {path, listPage, Transition::platformDefault, {std::move(item)}};
}

RouteTable routes(const QString &songsPage, const QString &songPage, const QString &setlistsPage,
                  const QString &setlistPage, const QString &settingsPage, Transition liveTransition) {
    // The rows keep the order of AppBranch, whose values also index navigationDestinations.
    // Settings has no live route.
    return {
        {navigationDestinations[0].path,
         pages::metronome,
         Transition::platformDefault,
         {liveRoute(liveTransition)}},
        itemSection(navigationDestinations[1].path, songsPage, songPage, liveTransition),
        itemSection(navigationDestinations[2].path, setlistsPage, setlistPage, liveTransition),
        {navigationDestinations[3].path, settingsPage, Transition::platformDefault, {}},
    };
}

}  // namespace

RouteTable desktopRoutes() {
    // The list and the item name the same page here, while on mobile each has its own.
    return routes(pages::desktopSongs, pages::desktopSongs, pages::desktopSetlists, pages::desktopSetlists,
                  pages::desktopSettings, Transition::slideFade);
}

RouteTable mobileRoutes() {
    return routes(pages::songs, pages::songEditor, pages::setlists, pages::setlistEditor, pages::settings,
                  Transition::slideUp);
}

bool isLiveLocation(const QString &location) {
    return location.endsWith(QStringLiteral("/live"));
}

std::optional<QString> livePath(AppBranch branch, const QString &location,
                                const std::optional<QString> &activeItemId) {
    // Settings is caught here too, so it leads to /metronome/live.
    if (branch != AppBranch::songs && branch != AppBranch::setlists)
        return navigationDestinations[0].path + QStringLiteral("/live");
    // Empty parts are skipped, so /songs and /songs/ both count 1, while /songs/42 counts 2 and
    // has an item open.
    const bool itemOpen = location.split(u'/', Qt::SkipEmptyParts).size() >= 2;
    if (!itemOpen || !activeItemId) return std::nullopt;
    // The id comes from the editor, not from the location: id 42 in the songs section gives
    // /songs/42/live.
    return navigationDestinations[static_cast<int>(branch)].path + u'/' + *activeItemId +
           QStringLiteral("/live");
}

}  // namespace zentrik
