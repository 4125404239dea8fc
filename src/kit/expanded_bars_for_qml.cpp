/*
 * Writes out every row at once as plain QML values, so the cost grows with the song's expanded
 * length; levels become ints so that QML can read them as numbers.
 */
#include "kit/expanded_bars_for_qml.h"

#include <QString>
#include <QVariantMap>

namespace zentrik {

QVariantList expandedBarsForQml(const Song &song) {
    QVariantList rows;
    for (const ExpandedBar &bar : expandBars(song)) {
        QVariantList accents;
        for (AccentLevel level : bar.accents) accents.append(static_cast<int>(level));
        rows.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(expandedBarLabel(bar))},
                                {QStringLiteral("accents"), accents}});
    }
    return rows;
}

}  // namespace zentrik
