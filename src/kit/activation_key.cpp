/*
 * Decides by elimination: unwanted repeats and keypad presses are refused before the key itself is
 * looked at.
 */
#include "kit/activation_key.h"

namespace zentrik {

bool isActivationKey(int key, Qt::KeyboardModifiers modifiers, bool isAutoRepeat, bool acceptsRepeat) {
    if (isAutoRepeat && !acceptsRepeat) return false;
    if (modifiers.testFlag(Qt::KeypadModifier)) return false;
    return key == Qt::Key_Return || key == Qt::Key_Space;
}

}  // namespace zentrik
