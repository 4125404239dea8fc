#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace zentrik {

// The kit's rules that are worth a unit test, for its QML components.
class KitSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool isActivationKey(int key, int modifiers, bool isAutoRepeat, bool acceptsRepeat) const;
    Q_INVOKABLE int beatDotCount(int beatsPerBar) const;
    Q_INVOKABLE QVariantList beatRowSizes(int beatsPerBar) const;
    // A failure of an asynchronous callback nobody awaits (the live access bar's
    // action): logged as the application's unhandled asynchronous errors are.
    Q_INVOKABLE void reportUnhandledError(const QString &text) const;
};

}  // namespace zentrik
