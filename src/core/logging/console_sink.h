#pragma once

#include "log/logger.h"

#include <cstdio>

namespace zentrik {

// Prints a record to the stream: the console line in one write, then the stack
// trace, when there is one, in a second write of its own.
void printToConsole(const zt::log::LogRecord &record, std::FILE *stream = stderr);

}  // namespace zentrik
