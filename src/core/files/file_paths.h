#pragma once

#include <QString>

namespace zentrik {

// Where a path leads: absolute, without "." and "..", with symbolic links resolved in every folder that
// exists. The path's own last component is not followed, since deleting it acts on that entry itself.
QString resolvedEntryPath(const QString &path);

// A folder's path resolved like resolvedEntryPath, including the folder's own link when it is one.
QString resolvedFolderPath(const QString &path);

// Whether a resolved entry lies below a resolved folder (the folder itself does not count).
bool isInsideFolder(const QString &resolvedEntry, const QString &resolvedFolder);

// The last component of a path or name, or none for a blank one and for "." and "..": joined onto a
// folder, it always names an entry of that folder.
QString fileNamePart(const QString &pathOrName);

}  // namespace zentrik
