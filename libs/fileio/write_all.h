#pragma once

#include <QFileDevice>

#include <stdexcept>
#include <string_view>

namespace zt::fileio {

// A write that fell short; what() is the system's reason alone ("No space
// left on device").
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes every byte to the open file (a QFile or QSaveFile) straight to the
// system, retrying partial writes. Qt reports a write that stops part-way
// (a disk filling up) as "Unknown error"; this keeps the system's reason.
// WriteError on failure, after which the file's contents are undefined.
void writeAll(QFileDevice &file, std::string_view bytes);

}  // namespace zt::fileio
