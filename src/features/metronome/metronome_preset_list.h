#pragma once

#include "core/repositories/preset_repository.h"
#include "features/metronome/qml_metronome_preset.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace zentrik {

// The saved presets as the metronome screen lists them: the preset store's
// watch (ordered by name, then id), seen as loading, failed with the error's
// text, or ready with the list. Listens from construction to destruction.
// UI thread only; the repository must outlive it.
class MetronomePresetList final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the preset list.")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // QmlMetronomePreset values.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)

public:
    enum class Status { Loading, Failed, Ready };
    Q_ENUM(Status)

    explicit MetronomePresetList(PresetRepository &repository, QObject *parent = nullptr);

    Status status() const { return _status; }
    QString errorText() const { return _errorText; }
    QVariantList presets() const { return _presets; }

signals:
    void changed();

private:
    Status _status = Status::Loading;
    QString _errorText;
    QVariantList _presets;
    zt::sqlite::Subscription _subscription;
};

}  // namespace zentrik
