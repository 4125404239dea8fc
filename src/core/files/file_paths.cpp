/*
 * Puts paths into a comparable form and tests containment on their text. Entries and folders must
 * both be resolved before isInsideFolder compares them, since that function never looks at the
 * disk.
 */
#include "core/files/file_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zentrik {
namespace {

QString joined(const QString &folder, const QString &name) {
    // The root already ends in a slash: "/" and "a" give "/a", not "//a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

QString resolvedFolderPath(const QString &path) {
    if (path.isEmpty()) return {};
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Resolve the deepest folder that exists; the missing rest below it cannot hold links.
    QString existing = cleaned;
    QStringList missing;
    // Climbs until a folder exists. If "/a/link" leads to "/b" and "x/y" below it is missing, the
    // names gathered are y, x and the result is "/b/x/y".
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            QString result = canonical;
            // The names were gathered from the deepest up, so they are put back in reverse.
            for (auto name = missing.crbegin(); name != missing.crend(); ++name)
                result = joined(result, *name);
            return result;
        }
        const QFileInfo info(existing);
        // A path that is its own parent is the top; without this stop the loop would never end.
        if (info.path() == existing) return cleaned;
        missing.append(info.fileName());
        existing = info.path();
    }
}

QString resolvedEntryPath(const QString &path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString name = info.fileName();
    // A root has no last component to keep apart, so it is answered as it is.
    return name.isEmpty() ? info.filePath() : joined(resolvedFolderPath(info.path()), name);
}

bool isInsideFolder(const QString &resolvedEntry, const QString &resolvedFolder) {
    if (resolvedEntry.isEmpty() || resolvedFolder.isEmpty()) return false;
    // The closing slash keeps a sibling out: "/data/audio2/x" does not lie in "/data/audio".
    const QString prefix = resolvedFolder.endsWith(u'/') ? resolvedFolder : resolvedFolder + u'/';
    return resolvedEntry.size() > prefix.size() && resolvedEntry.startsWith(prefix);
}

QString fileNamePart(const QString &pathOrName) {
    if (pathOrName.trimmed().isEmpty()) return {};
    // Cleaning drops a trailing slash, so "a/b/" gives "b" rather than an empty name.
    const QString name = QFileInfo(QDir::cleanPath(pathOrName)).fileName();
    if (name.trimmed().isEmpty() || name == u"." || name == u"..") return {};
    return name;
}

}  // namespace zentrik
