#pragma once

#include "providers/container.h"

class QJSEngine;

namespace zentrik {

// The container that the QML of an engine reaches: set by the composition
// root when it attaches its App to the engine, read by the QML singletons of
// the screens, which so need not know the App. UI thread.
//
// The container outlives the engine; the entry goes with the engine.
void attachEngineContainer(QJSEngine &engine, zt::providers::Container &container);
// Null when no container is attached to the engine.
zt::providers::Container *engineContainer(const QJSEngine *engine);

}  // namespace zentrik
