/*
 * Serves the settings screen's QML from the application's provider container. The QML engine
 * obtains its instance through create, which finds the container belonging to that engine. The
 * controller and the section bodies are then built from provider reads made inside guarded, and
 * pass through keptByCpp before QML sees them. The click sound names, their labels and the slider
 * rounding need no container.
 */
#include "features/settings/settings_screen_services.h"

#include "features/settings/settings_providers.h"

#include "core/domain/click_sound_set.h"
#include "core/providers/audio_providers.h"
#include "core/providers/engine_container.h"
#include "features/updates/update_settings.h"

#include "async/guarded.h"
#include "providers/container.h"

#include <QQmlEngine>

#include <array>
#include <cmath>

namespace zentrik {

namespace {

// The object stays C++'s when QML holds it.
template <typename T>
T *keptByCpp(T &object) {
    // An object without a parent that an invokable method returns to QML would otherwise become
    // the JavaScript engine's to garbage-collect, while C++ still holds it.
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}

// The labels of the click sound sets, in the enumeration's order.
constexpr std::array<const char *, 6> clickSoundSetLabels{"Tock", "Blip",      "Drum Kit",
                                                          "Hype", "Metal Kit", "Mighty Kit"};
// A new enumerator without a label stops the build here. Only the count is compared, so reordering
// the enumeration means reordering the labels by hand.
static_assert(clickSoundSetLabels.size() == enumCount<ClickSoundSet>());

}  // namespace

SettingsScreenServices::SettingsScreenServices(zt::providers::Container &container, QObject *parent)
    : QObject(parent), _container(container) {}

SettingsScreenServices *SettingsScreenServices::create(QQmlEngine *engine, QJSEngine *) {
    zt::providers::Container *container = engineContainer(engine);
    if (!container) return nullptr;
    // The engine owns and deletes its singletons.
    return new SettingsScreenServices(*container);
}

SettingsScreenController *SettingsScreenServices::controller() const {
    // QML reads these: a failure is reported, never thrown into the engine.
    return zt::async::guarded(
        [this] { return keptByCpp(_container.read(settingsScreenControllerProvider)); })();
}

QStringList SettingsScreenServices::clickSoundSets() const {
    QStringList names;
    for (const ClickSoundSet set : enumValues<ClickSoundSet>())
        names.append(QString::fromUtf8(enumName(set)));
    return names;
}

AudioDeviceSection *SettingsScreenServices::createAudioDeviceSection(QObject *owner) const {
    return zt::async::guarded([this, owner] {
        // The new section gets owner as its parent, which is what ends its life, since the
        // ownership set by keptByCpp keeps the garbage collector away from it.
        return keptByCpp(*new AudioDeviceSection(_container.read(audioDeviceServiceProvider), owner));
    })();
}

AboutSection *SettingsScreenServices::createAboutSection(QObject *owner) const {
    return zt::async::guarded([this, owner] {
        // The container reads are arguments of the constructor, so one that throws means no
        // section is constructed.
        return keptByCpp(*new AboutSection({.checkForUpdate = _container.read(updateCheckProvider),
                                            .urlOpener = _container.read(urlOpenerProvider),
                                            .versionText = applicationVersionText(),
                                            .homepageUrl = QString::fromLatin1(updateSettings::homepageUrl)},
                                           owner));
    })();
}

QString SettingsScreenServices::clickSoundSetLabel(const QString &name) {
    const auto values = enumValues<ClickSoundSet>();
    // One index serves both lists: "drumKit" is found at index 2, where the labels hold "Drum
    // Kit".
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (name == QString::fromUtf8(enumName(values[index])))
            return QString::fromUtf8(clickSoundSetLabels[index]);
    }
    // A name outside the enumeration comes back unchanged, so the caller still has a text to show.
    return name;
}

int SettingsScreenServices::sliderPercent(double value) {
    // Rounds where a bare cast would cut off: 72.5 gives 73 instead of 72.
    return static_cast<int>(std::lround(value));
}

}  // namespace zentrik
