/*
 * Offers the route tables and location rules to QML as Qt types, delegating to the free functions
 * and turning an absent location into an empty string.
 */
#include "app/router/app_navigation.h"

#include "app/router/app_routes.h"

#include <QVariantMap>

namespace zentrik {

std::unique_ptr<zt::router::Router> buildRouter(bool mobile) {
    return std::make_unique<zt::router::Router>(mobile ? mobileRoutes() : desktopRoutes(), initialLocation);
}

QVariantList AppNavigation::destinations() const {
    // Indexed in step with navigationDestinations: a fifth destination without a fifth icon would
    // read past this array.
    static const char *const icons[] = {"music_note", "library_music", "queue_music", "settings"};
    QVariantList list;
    for (std::size_t i = 0; i < navigationDestinations.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("path"), navigationDestinations[i].path},
                                {QStringLiteral("label"), navigationDestinations[i].label},
                                {QStringLiteral("icon"), QString::fromLatin1(icons[i])}});
    return list;
}

zt::router::Router *AppNavigation::createRouter(bool mobile) const {
    return buildRouter(mobile).release();
}

bool AppNavigation::isLiveLocation(const QString &location) const {
    // The qualified name is needed: without it the call would find this member and recurse.
    return zentrik::isLiveLocation(location);
}

QString AppNavigation::livePath(int branch, const QString &location, const QString &activeItemId) const {
    // Checked before the cast, as QML can pass any int: with four destinations, -1 and 4 both give
    // an empty string.
    if (branch < 0 || branch >= static_cast<int>(navigationDestinations.size())) return {};
    const auto activeItem = activeItemId.isEmpty() ? std::nullopt : std::optional(activeItemId);
    return zentrik::livePath(static_cast<AppBranch>(branch), location, activeItem).value_or(QString());
}

}  // namespace zentrik
