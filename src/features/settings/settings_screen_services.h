#pragma once

#include "core/app/audio_mixer_controller.h"
#include "features/metronome/metronome_screen_controller.h"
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

// What the settings screen's QML reaches in the application: the
// controllers it shows, the makers of the sections' bodies, and the rules
// its controls follow. One per QML engine, over the container of the
// engine's App; everything it hands out stays owned by C++.
class SettingsScreenServices final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool desktop READ isDesktop CONSTANT)
    Q_PROPERTY(zentrik::SettingsScreenController *controller READ controller CONSTANT)
    Q_PROPERTY(zentrik::MetronomeScreenController *metronome READ metronome CONSTANT)
    Q_PROPERTY(zentrik::AudioMixerController *mixer READ mixer CONSTANT)
    // The click sound sets' value names, in the order the drop-down lists them.
    Q_PROPERTY(QStringList clickSoundSets READ clickSoundSets CONSTANT)

public:
    explicit SettingsScreenServices(zt::providers::Container &container, QObject *parent = nullptr);
    static SettingsScreenServices *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    bool isDesktop() const;
    SettingsScreenController *controller() const;
    MetronomeScreenController *metronome() const;
    AudioMixerController *mixer() const;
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
