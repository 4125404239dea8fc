#pragma once

#include <chrono>
#include <string>

namespace zentrik {

// A duration as the screens print it: whole minutes padded to at least two
// digits, ":", and the remaining seconds padded to two ("01:05" for 65 s,
// "125:00" for 7500 s). Fractions of a second are dropped; a negative
// duration reads "00:00".
std::string formatMinutesSeconds(std::chrono::microseconds duration);

}  // namespace zentrik
