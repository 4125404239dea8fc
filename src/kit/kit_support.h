#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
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
    // Accent levels as the accent grid and the beat indicator number them
    // (AccentLevel order, high 0 … mute 3) from and to their names; an unknown
    // name reads as normal, an unknown level as "".
    Q_INVOKABLE int accentLevelOf(const QString &name) const;
    Q_INVOKABLE QVariantList accentLevelsOf(const QStringList &names) const;
    Q_INVOKABLE QString accentLevelName(int level) const;
    // Layout and text rules (layout_rules.h, text_rules.h, contrast.h).
    Q_INVOKABLE int columnsThatFit(double available, double naturalWidth, double spacing, int maximum) const;
    Q_INVOKABLE QString singleLine(const QString &text) const;
    Q_INVOKABLE double numberShownForText(const QString &text, double minimum, double maximum,
                                          double fallback) const;
    Q_INVOKABLE double contrastRatio(const QColor &first, const QColor &second) const;
    // A failure of an asynchronous callback nobody awaits (the live access bar's
    // action): logged as the application's unhandled asynchronous errors are.
    Q_INVOKABLE void reportUnhandledError(const QString &text) const;
};

}  // namespace zentrik
