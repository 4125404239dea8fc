#pragma once

#include "prefs/preferences.h"

#include <QString>

#include <optional>

namespace zentrik {

// "preferences.json" in the per-user application-support directory.
QString appPreferencesPath();

// The process-wide preferences file, read at first use and shared from then
// on. A file that cannot be read fails that read (zt::prefs::Error) and is read
// again at the next. UI thread only.
class PreferencesStore {
public:
    explicit PreferencesStore(QString path) : _path(std::move(path)) {}

    // For reading: fails while the file is unreadable.
    zt::prefs::Preferences &preferences();
    // For writing: a file that holds no readable settings is first set aside
    // as "<name>.unreadable" (replacing an earlier one), so that a broken file
    // does not block every later save; its bytes stay there for the user.
    zt::prefs::Preferences &preferencesForWriting();

private:
    QString _path;
    std::optional<zt::prefs::Preferences> _preferences;
};

}  // namespace zentrik
