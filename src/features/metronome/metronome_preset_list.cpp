/*
 * Mirrors the preset watch into properties for QML. The status stays Loading until the first
 * delivery; each callback then updates status, error text and rows together before one changed(),
 * so bindings never see a mix.
 */
#include "features/metronome/metronome_preset_list.h"

#include "core/errors.h"

namespace zentrik {

MetronomePresetList::MetronomePresetList(PresetRepository &repository, QObject *parent) : QObject(parent) {
    _subscription = repository.watchAllPresets().listen(
        [this](const std::vector<MetronomePreset> &presets) {
            QVariantList rows;
            rows.reserve(static_cast<qsizetype>(presets.size()));
            for (const auto &preset : presets) rows.append(QVariant::fromValue(QmlMetronomePreset(preset)));
            _status = Status::Ready;
            _errorText.clear();
            _presets = std::move(rows);
            emit changed();
        },
        [this](const std::exception_ptr &error) {
            // A failure drops the rows shown before; a later delivery restores them and clears the
            // error.
            _status = Status::Failed;
            _errorText = QString::fromStdString(zentrik::errorText(error));
            _presets.clear();
            emit changed();
        });
}

}  // namespace zentrik
