/*
 * Puts a tmpfs of limited size over a temporary folder on Linux, so that a test can run it out of
 * space or switch it to read-only. The constructor mounts and records whether that worked, and the
 * destructor unmounts only what was mounted. The filler file is the link between fill() and
 * freeSpace(): one writes it, the other removes it by the same name. On other platforms nothing is
 * mounted and the operations answer false.
 */
#include "support/small_filesystem.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace zentrik::testing {

#ifdef __linux__

SmallFilesystem::SmallFilesystem(std::int64_t bytes) {
    // tmpfs takes its limit as a mount option in bytes: the default argument gives "size=1048576".
    const std::string options = "size=" + std::to_string(bytes);
    _mounted = _folder.isValid() && ::mount("zentrik-test", _folder.path().toLocal8Bit().constData(), "tmpfs",
                                            0, options.c_str()) == 0;
}

SmallFilesystem::~SmallFilesystem() {
    // MNT_DETACH unmounts even while a file in it is still open, where a plain unmount would fail
    // as busy. This runs before _folder is destroyed, so the folder is no longer a mount point
    // when it is removed.
    if (_mounted) ::umount2(_folder.path().toLocal8Bit().constData(), MNT_DETACH);
}

bool SmallFilesystem::fill() {
    const int fd = ::open(filePath("filler").toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'x');
    bool full = false;
    while (true) {
        // Down to single bytes, so that not even a small write fits.
        std::size_t size = block.size();
        ssize_t written = ::write(fd, block.data(), size);
        // On ENOSPC the size is halved from 4096 down to 1; a write that succeeds on the way sends
        // the outer loop back to whole blocks.
        while (written < 0 && errno == ENOSPC && size > 1) {
            size /= 2;
            written = ::write(fd, block.data(), size);
        }
        if (written < 0) {
            // Only a one-byte write refused with ENOSPC counts as full; another error also ends
            // the loop, but answers false.
            full = errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return full;
}

bool SmallFilesystem::remount(bool readOnly) {
    // MS_REMOUNT changes the existing mount, so the files in it stay. Leaving out MS_RDONLY is
    // what makes it writable again.
    unsigned long flags = MS_REMOUNT;
    if (readOnly) flags |= MS_RDONLY;
    return ::mount("zentrik-test", _folder.path().toLocal8Bit().constData(), "tmpfs", flags, nullptr) == 0;
}

#else

SmallFilesystem::SmallFilesystem(std::int64_t) {}
SmallFilesystem::~SmallFilesystem() = default;
bool SmallFilesystem::fill() {
    return false;
}
bool SmallFilesystem::remount(bool) {
    return false;
}

#endif

void SmallFilesystem::freeSpace() {
    QFile::remove(filePath("filler"));
}

}  // namespace zentrik::testing
