#include "fileio/write_all.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace zt::fileio {

void writeAll(QFileDevice &file, std::string_view bytes) {
    // Anything Qt still buffers goes first, so that the bytes stay in order.
    if (!file.flush()) throw WriteError(file.errorString().toStdString());
    const int descriptor = file.handle();
    if (descriptor < 0) throw WriteError("The file is not open");
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            // The message of the error code, not strerror: this may run on any thread.
            throw WriteError(std::generic_category().message(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace zt::fileio
