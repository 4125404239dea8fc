#pragma once

#include "kit/expanded_bars_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace zentrik {

// Sample data that the gallery's pages show and that only C++ can make.
class GallerySamples : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zentrik::ExpandedBarsModel *expandedBars READ expandedBars CONSTANT)

public:
    explicit GallerySamples(QObject *parent = nullptr);

    // A song of 6 bars in 4/4 with a loop over bars 3 to 4 played twice, a
    // pattern from bar 2 and one for the loop's second pass.
    ExpandedBarsModel *expandedBars() { return &_expandedBars; }

private:
    ExpandedBarsModel _expandedBars;
};

}  // namespace zentrik
