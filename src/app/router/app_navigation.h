#pragma once

#include "router/router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

#include <memory>

namespace zentrik {

// Builds the router of the application frame: the mobile or the desktop
// route table, starting at the metronome.
std::unique_ptr<zt::router::Router> buildRouter(bool mobile);

// The navigation rules the shells show, for QML.
class AppNavigation final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{path, label, icon}] in branch order; icons are names of the icon font.
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)

public:
    using QObject::QObject;

    QVariantList destinations() const;
    // A new router for an application frame; the caller owns it (in QML: the
    // JavaScript engine).
    Q_INVOKABLE zt::router::Router *createRouter(bool mobile) const;
    Q_INVOKABLE bool isLiveLocation(const QString &location) const;
    // The Play button's live location, or "" when it is disabled;
    // `activeItemId` is "" when the section's editor holds no item.
    Q_INVOKABLE QString livePath(int branch, const QString &location, const QString &activeItemId) const;
};

}  // namespace zentrik
