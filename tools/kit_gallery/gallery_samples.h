#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

namespace zentrik {

// Sample data that the gallery's pages show and that only C++ can make.
class GallerySamples : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList expandedBars READ expandedBars CONSTANT)

public:
    using QObject::QObject;

    // A song of 6 bars in 4/4 with a loop over bars 3 to 4 played twice, a
    // pattern from bar 2 and one for the loop's second pass.
    QVariantList expandedBars() const;
};

}  // namespace zentrik
