#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace zentrik {

// The look of a ZTButton: ZTButtonVariant.Primary, .Secondary or .Destructive.
namespace ZTButtonVariant {
Q_NAMESPACE
QML_ELEMENT
enum Variant { Primary, Secondary, Destructive };
Q_ENUM_NS(Variant)
}  // namespace ZTButtonVariant

}  // namespace zentrik
