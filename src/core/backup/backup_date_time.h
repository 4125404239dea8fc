#pragma once

#include "core/domain/date_time.h"

#include <string>
#include <string_view>

namespace zentrik {

// The moment in UTC as 2024-05-01T18:30:00.000Z: milliseconds always, three
// more digits only when the microseconds are not zero.
std::string formatBackupDateTime(DateTime time);

// ISO 8601: a date (2024-05-01), optionally a time after "T" or a space
// (18:30, 18:30:00, 18:30:00.123456; digits past the microseconds are
// dropped), optionally "Z" or an offset (+02:00, +0200, +02). Without a zone
// the time is local. FormatError "Invalid date format: <text>" otherwise.
DateTime parseBackupDateTime(std::string_view text);

}  // namespace zentrik
