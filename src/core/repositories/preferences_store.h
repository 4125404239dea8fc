#pragma once

#include "prefs/preferences.h"

#include <QString>

#include <optional>

namespace zentrik {

// "preferences.json" in the per-user application-support directory.
QString appPreferencesPath();

// The process-wide preferences file, read at first use and shared from then
// on. A file that cannot be read fails that use (zt::prefs::Error) and is
// read again at the next, so a broken file costs the settings of one start,
// never the start itself. UI thread only.
class PreferencesStore {
public:
    explicit PreferencesStore(QString path) : _path(std::move(path)) {}

    zt::prefs::Preferences &preferences();

private:
    QString _path;
    std::optional<zt::prefs::Preferences> _preferences;
};

}  // namespace zentrik
