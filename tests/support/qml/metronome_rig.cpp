/*
 * Builds a complete set of fakes with a real controller and preset list on top, and swaps the
 * whole set on reset so that no state carries over between tests. Presets are written to and read
 * from the store itself.
 */
#include "support/qml/metronome_rig.h"

#include "core/domain/enum_names.h"
#include "core/domain/metronome_screen_state.h"
#include "features/metronome/metronome_settings_rules.h"

#include "async/unawaited.h"

#include <QJSEngine>

namespace zentrik::testing {

MetronomeRig::MetronomeRig(QObject *parent) : QObject(parent), _parts(makeParts()) {}

MetronomeRig::~MetronomeRig() = default;

std::unique_ptr<MetronomeRig::Parts> MetronomeRig::makeParts() {
    auto parts = std::make_unique<Parts>();
    // The controller and the list are declared last in Parts, so they are destroyed before the
    // fakes they were given.
    parts->controller = std::make_unique<MetronomeScreenController>(
        parts->engine, parts->settings, parts->presets, parts->detector, parts->resetScheduler);
    parts->presetList = std::make_unique<MetronomePresetList>(parts->presets);
    // Neither object has a QObject parent and both belong to the unique_ptrs, so the QML engine is
    // told not to delete them.
    QJSEngine::setObjectOwnership(parts->controller.get(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(parts->presetList.get(), QJSEngine::CppOwnership);
    return parts;
}

void MetronomeRig::reset() {
    // The new parts are in place before the signal, so bindings that read the properties again
    // find them. The set retired by the previous reset is destroyed here.
    _retired = std::exchange(_parts, makeParts());
    emit rebuilt();
}

void MetronomeRig::addPreset(const QString &id, const QString &name, int bpm, const QString &subdivision) {
    const auto settings = MetronomeScreenState::initial().copyWith(
        {.bpm = bpm, .subdivision = enumByName<Subdivision>(subdivision.toStdString())});
    // Saved through the store, so that its watch delivers the preset.
    zt::async::unawaited(_parts->presets.savePreset(
        metronome_rules::presetOf(id.toStdString(), name.toStdString(), settings)));
}

QStringList MetronomeRig::presetNames() const {
    QStringList names;
    for (const auto &preset : _parts->presets.presets()) names.append(QString::fromStdString(preset.name()));
    return names;
}

QStringList MetronomeRig::presetIds() const {
    QStringList ids;
    for (const auto &preset : _parts->presets.presets()) ids.append(QString::fromStdString(preset.id()));
    return ids;
}

}  // namespace zentrik::testing
