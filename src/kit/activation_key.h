#pragma once

#include <QtCore/qnamespace.h>

namespace zentrik {

// Whether a key-down event activates a kit control as a tap would: the main
// Return key or Space, not the keypad's Enter; a repeat only where the control
// acts on repeats (the toggle and the navigation bar).
bool isActivationKey(int key, Qt::KeyboardModifiers modifiers, bool isAutoRepeat, bool acceptsRepeat);

}  // namespace zentrik
