#pragma once

// The application's locations: the four sections as branches of the router,
// the routes below them and the page each one shows.

#include "router/route.h"

#include <QString>

#include <array>
#include <optional>

namespace zentrik {

// The names of the pages the shells show; the shell maps each to its view.
namespace pages {
inline const QString metronome = QStringLiteral("metronome");
inline const QString live = QStringLiteral("live");
inline const QString desktopSongs = QStringLiteral("desktopSongs");
inline const QString desktopSetlists = QStringLiteral("desktopSetlists");
inline const QString desktopSettings = QStringLiteral("desktopSettings");
inline const QString songs = QStringLiteral("songs");
inline const QString songEditor = QStringLiteral("songEditor");
inline const QString setlists = QStringLiteral("setlists");
inline const QString setlistEditor = QStringLiteral("setlistEditor");
inline const QString settings = QStringLiteral("settings");
}  // namespace pages

// The sections in branch order.
enum class AppBranch : int { metronome = 0, songs = 1, setlists = 2, settings = 3 };

struct NavigationDestination {
    QString path;
    QString label;
};

inline const std::array<NavigationDestination, 4> navigationDestinations{{
    {QStringLiteral("/metronome"), QStringLiteral("Metronome")},
    {QStringLiteral("/songs"), QStringLiteral("Songs")},
    {QStringLiteral("/setlists"), QStringLiteral("Setlists")},
    {QStringLiteral("/settings"), QStringLiteral("Settings")},
}};

inline const QString initialLocation = QStringLiteral("/metronome");

// Two-pane sections and a centred settings panel.
zt::router::RouteTable desktopRoutes();
// One screen per page, live pages sliding up.
zt::router::RouteTable mobileRoutes();

// A live location shows the live screen full-window: its path ends with "/live".
bool isLiveLocation(const QString &location);

// The live location the desktop rail's Play button opens from `location` in
// `branch`: the open song's or setlist's live page once its editor holds it
// (`activeItemId`, the id of the item the section's editor shows), the
// metronome's otherwise; none while a song or setlist section has no item open.
std::optional<QString> livePath(AppBranch branch, const QString &location,
                                const std::optional<QString> &activeItemId);

}  // namespace zentrik
