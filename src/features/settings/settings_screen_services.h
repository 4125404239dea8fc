#pragma once

#include "features/settings/about_section.h"
#include "features/settings/audio_device_section.h"
#include "features/settings/settings_screen_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

namespace zt::providers {
class Container;
}

class QQmlEngine;
class QJSEngine;

namespace zentrik {

// What the settings screen's QML reaches in the application beyond `App`
// (the metronome and mixer controllers, the variant): the backup
// controller, the makers of the sections' bodies, and the rules its
// controls follow. One per QML engine, over the container of the
// engine's App; everything it hands out stays owned by C++.
class SettingsScreenServices final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zentrik::SettingsScreenController *controller READ controller CONSTANT)
    // The click sound sets' value names, in the order the drop-down lists them.
    Q_PROPERTY(QStringList clickSoundSets READ clickSoundSets CONSTANT)

public:
    explicit SettingsScreenServices(zt::providers::Container &container, QObject *parent = nullptr);
    static SettingsScreenServices *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    SettingsScreenController *controller() const;
    QStringList clickSoundSets() const;

    // A section's body, destroyed with `owner` (the QML item that shows it).
    Q_INVOKABLE zentrik::AudioDeviceSection *createAudioDeviceSection(QObject *owner) const;
    Q_INVOKABLE zentrik::AboutSection *createAboutSection(QObject *owner) const;

    // "Drum Kit" for "drumKit".
    Q_INVOKABLE static QString clickSoundSetLabel(const QString &name);
    // A slider position as the whole percentage it sets (halves away from zero).
    Q_INVOKABLE static int sliderPercent(double value);

private:
    zt::providers::Container &_container;
};

}  // namespace zentrik
