#pragma once

#include <chrono>

namespace zentrik {

// An instant (UTC-based system time) at microsecond resolution. Time zones are
// a matter of reading and writing it, not of the value.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

}  // namespace zentrik
