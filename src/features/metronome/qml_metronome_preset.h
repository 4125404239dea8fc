#pragma once

#include "core/domain/metronome_preset.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace zentrik {

// One saved preset as QML reads it and hands it back to the controller.
class QmlMetronomePreset {
    Q_GADGET
    QML_VALUE_TYPE(metronomePreset)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    // "120 BPM · 4/4 · 1 pulses".
    Q_PROPERTY(QString summary READ summary CONSTANT)

public:
    QmlMetronomePreset();
    explicit QmlMetronomePreset(MetronomePreset preset) : _preset(std::move(preset)) {}

    const MetronomePreset &preset() const { return _preset; }

    QString id() const { return QString::fromStdString(_preset.id()); }
    QString name() const { return QString::fromStdString(_preset.name()); }
    QString summary() const;

private:
    MetronomePreset _preset;
};

}  // namespace zentrik
