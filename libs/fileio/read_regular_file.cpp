/*
 * Checks a file's type and size through its open descriptor, then copies it in blocks of up to 64
 * KiB into one string. Because the checks use the descriptor and not the path, they concern the
 * very file that is read. Failures to open, check or read leave as a ReadError.
 */
#include "fileio/read_regular_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt::fileio {

namespace {

[[noreturn]] void fail(ReadError::Reason reason, int error = 0) {
    throw ReadError(reason, error == 0 ? std::string() : std::string(std::strerror(error)));
}

// Closes the descriptor when the read ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() { ::close(_fd); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::string readRegularFile(const std::string &path, std::uint64_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(ReadError::Reason::cannotOpen, errno);
    const Descriptor file(fd);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) fail(ReadError::Reason::readFailed, errno);
    if (!S_ISREG(status.st_mode)) fail(ReadError::Reason::notRegular);
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) fail(ReadError::Reason::tooLarge);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t read = ::read(file.get(), buffer, sizeof buffer);
        if (read < 0) {
            // A signal interrupted the call before any byte was read, so trying again loses
            // nothing.
            if (errno == EINTR) continue;
            fail(ReadError::Reason::readFailed, errno);
        }
        if (read == 0) break;
        // The size checked earlier may be out of date, so the bound is tested before each append:
        // with 90 bytes held and a bound of 100, a read of 11 is refused.
        if (bytes.size() + static_cast<std::size_t>(read) > maxBytes) fail(ReadError::Reason::tooLarge);
        bytes.append(buffer, static_cast<std::size_t>(read));
    }
    return bytes;
}

}  // namespace zt::fileio
