#pragma once

#include "kit/expanded_bars_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace zentrik::testing {

// The rows of the accent overview for songs that only C++ can make.
class SampleAccentRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A song of `endBar` bars in 2/4 with a pattern (high, low) from bar 1 and
    // a loop over loopStart..loopEnd played `repeatCount` times (none when
    // repeatCount is 0). The model lives as long as this singleton.
    Q_INVOKABLE zentrik::ExpandedBarsModel *rows(int endBar, int loopStart, int loopEnd, int repeatCount);
};

}  // namespace zentrik::testing
