#pragma once

#include "features/metronome/metronome_interval_preview.h"
#include "features/metronome/qml_metronome_screen_state.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zentrik {

// The metronome screen's texts and field rules, for its QML.
class MetronomeScreenText final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Tap 4x to detect tempo", "3 taps left" … "1 taps left", "Tempo detected".
    Q_INVOKABLE static QString tapHint(qint64 tapCount);
    // The subdivisions' names in declaration order, and a name's picker label ("Off", "+1" …).
    Q_INVOKABLE static QStringList subdivisionNames();
    Q_INVOKABLE static QString subdivisionLabel(const QString &name);
    // The interval preview of the state's settings: {title, detail} rows; none while training is off.
    Q_INVOKABLE QVariantList intervalPreview(const zentrik::QmlMetronomeScreenState &state) const;
    // A duration field's text as the number it commits: a whole number
    // clamped to 0..59, anything else 0.
    Q_INVOKABLE static int durationFieldValue(const QString &text);
    // Seconds as the seconds field shows them ("05").
    Q_INVOKABLE static QString twoDigits(qint64 value);
    // The message a preset name dialog shows for a name the controller would
    // refuse ("Preset name must not be empty."); empty for a name it takes.
    Q_INVOKABLE static QString presetNameError(const QString &name);

private:
    MetronomeIntervalPreviewBuilder _previewBuilder;
};

}  // namespace zentrik
