/*
 * Drives a live harness from QML: the calls move its clock or set the engine's click-sound gate,
 * and a reset swaps in a whole new harness.
 */
#include "live_rig.h"

#include "core/errors.h"

#include <QJSEngine>

namespace zentrik::testing {

LiveRig::LiveRig(QObject *parent) : QObject(parent), _harness(std::make_unique<LiveHarness>()) {
    QJSEngine::setObjectOwnership(controller(), QJSEngine::CppOwnership);
}

LiveRig::~LiveRig() = default;

void LiveRig::reset() {
    // The new harness is built before the older retired one is destroyed.
    _retired = std::exchange(_harness, std::make_unique<LiveHarness>());
    QJSEngine::setObjectOwnership(controller(), QJSEngine::CppOwnership);
    // Emitted after the swap, so that bindings read the new controller.
    emit rebuilt();
}

void LiveRig::advance(int milliseconds) {
    _harness->advance(std::chrono::milliseconds(milliseconds));
}

void LiveRig::holdStart() {
    _harness->engine.gate("loadClickSoundSet").hold();
}

void LiveRig::releaseStart() {
    auto &gate = _harness->engine.gate("loadClickSoundSet");
    gate.proceed();
    while (gate.heldCount() > 0) gate.release();
}

void LiveRig::failStarts() {
    _harness->engine.gate("loadClickSoundSet").failWith(StateError("Audio device unavailable."));
}

}  // namespace zentrik::testing
