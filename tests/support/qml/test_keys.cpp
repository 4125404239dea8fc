/*
 * Builds one key event and hands it synchronously to the item's window, so its handlers have run
 * on return; without an item or a window nothing is sent.
 */
#include "support/qml/test_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace zentrik::testing {

void TestKeys::send(QQuickItem *item, int key, int modifiers, bool autoRepeat, bool release) const {
    if (!item || !item->window()) return;
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key,
                    Qt::KeyboardModifiers::fromInt(modifiers), QString(), autoRepeat);
    QCoreApplication::sendEvent(item->window(), &event);
}

}  // namespace zentrik::testing
