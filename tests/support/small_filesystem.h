#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace zentrik::testing {

// A small memory-backed filesystem mounted for one test, to meet a full or
// read-only disk for real. Mounting needs privileges (the test machines run
// as root); where it is not permitted, mounted() is false and the test skips.
class SmallFilesystem {
public:
    explicit SmallFilesystem(std::int64_t bytes = 1024 * 1024);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    bool mounted() const noexcept { return _mounted; }
    QString path() const { return _folder.path(); }
    QString filePath(const QString &name) const { return _folder.filePath(name); }

    // Writes a filler file until the filesystem is full; false when it never
    // reported ENOSPC.
    bool fill();
    // Removes the filler file.
    void freeSpace();
    // Mounts it again read-only (EROFS for every write) or writable.
    bool remount(bool readOnly);

private:
    QTemporaryDir _folder;
    bool _mounted = false;
};

}  // namespace zentrik::testing
