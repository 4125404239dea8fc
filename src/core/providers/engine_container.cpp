/*
 * Keeps one process-wide table from engine address to container: attaching fills it, lookups read
 * it, and the engine's own destroyed signal removes the entry.
 */
#include "core/providers/engine_container.h"

#include "async/guarded.h"

#include <QJSEngine>

#include <map>

namespace zentrik {

namespace {

std::map<const QJSEngine *, zt::providers::Container *> &attachedContainers() {
    static std::map<const QJSEngine *, zt::providers::Container *> containers;
    return containers;
}

}  // namespace

void attachEngineContainer(QJSEngine &engine, zt::providers::Container &container) {
    // Asked before the assignment below inserts the key. Attaching the same engine again replaces
    // its container but connects no second handler.
    const bool first = !attachedContainers().contains(&engine);
    attachedContainers()[&engine] = &container;
    if (!first) return;
    // The handler uses the captured address only as a map key, since the engine is already being
    // torn down when the signal fires.
    QObject::connect(&engine, &QObject::destroyed,
                     zt::async::guarded([key = static_cast<const QJSEngine *>(&engine)] {
                         attachedContainers().erase(key);
                     }));
}

zt::providers::Container *engineContainer(const QJSEngine *engine) {
    const auto found = attachedContainers().find(engine);
    return found == attachedContainers().end() ? nullptr : found->second;
}

}  // namespace zentrik
