/*
 * Opens the preferences file on first use and keeps the one instance for readers and writers
 * alike. A failed open leaves the optional empty, which lets the writing path retry after moving a
 * corrupt file away.
 */
#include "core/repositories/preferences_store.h"

#include "log/logger.h"

#include <QFile>
#include <QStandardPaths>

namespace zentrik {

QString appPreferencesPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/preferences.json";
}

zt::prefs::Preferences &PreferencesStore::preferences() {
    if (!_preferences) _preferences.emplace(_path);
    return *_preferences;
}

zt::prefs::Preferences &PreferencesStore::preferencesForWriting() {
    try {
        return preferences();
    } catch (const zt::prefs::CorruptFileError &error) {
        static const zt::log::Logger logger("PreferencesStore");
        const QString setAside = _path + ".unreadable";
        // QFile::rename refuses to overwrite, so an earlier set-aside file must go first.
        QFile::remove(setAside);
        if (!QFile::rename(_path, setAside)) throw;
        logger.warning("Unreadable preferences file set aside as " + setAside.toStdString() + ".",
                       error.what());
        return preferences();
    }
}

}  // namespace zentrik
