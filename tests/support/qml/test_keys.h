#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

namespace zentrik::testing {

// Key events that Qt Quick Test cannot send: an auto-repeated key-down, and
// key events with explicit modifiers (the keypad's Enter), delivered to the
// window's focus item.
class TestKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Sends a key-down (or key-up when `release`) to the window of `item`.
    Q_INVOKABLE void send(QQuickItem *item, int key, int modifiers, bool autoRepeat, bool release) const;
};

}  // namespace zentrik::testing
