#include "core/repositories/preferences_store.h"

#include <QStandardPaths>

namespace zentrik {

QString appPreferencesPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/preferences.json";
}

zt::prefs::Preferences &PreferencesStore::preferences() {
    if (!_preferences) _preferences.emplace(_path);
    return *_preferences;
}

}  // namespace zentrik
