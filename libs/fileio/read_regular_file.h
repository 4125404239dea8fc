#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zt::fileio {

// Why a file could not be read whole; what() is the system's reason when it
// gave one ("No such file or directory"), else empty.
class ReadError : public std::runtime_error {
public:
    enum class Reason {
        cannotOpen,
        // A pipe, a device, a socket or a folder (a link is followed first).
        notRegular,
        tooLarge,
        readFailed,
    };

    ReadError(Reason reason, const std::string &systemReason)
        : std::runtime_error(systemReason), _reason(reason) {}
    Reason reason() const { return _reason; }

private:
    Reason _reason;
};

// The bytes of a regular file of at most `maxBytes`. The path is opened
// without waiting (a pipe with no writer would block for good), and anything
// that is not a regular file, or is larger, is refused before a byte is read;
// a file that grows beyond the bound while it is read is refused too. Blocks
// while it reads: call it off the UI thread. ReadError on failure.
std::string readRegularFile(const std::string &path, std::uint64_t maxBytes);

}  // namespace zt::fileio
