/*
 * Writes a record as one formatted line, followed by its stack trace when it has one.
 */
#include "core/logging/console_sink.h"

namespace zentrik {
namespace {

void writeLine(std::FILE *stream, const std::string &text) {
    // Text and newline go out in one write, and the flush keeps them from waiting in the buffer.
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

void printToConsole(const zt::log::LogRecord &record, std::FILE *stream) {
    writeLine(stream, zt::log::formatConsoleLine(record));
    if (record.stackTrace) writeLine(stream, *record.stackTrace);
}

}  // namespace zentrik
