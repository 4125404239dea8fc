#pragma once

#include <stdexcept>
#include <string>

namespace zt::mixer {

// Every failure of the mixer library: device refused, not running, undecodable
// audio. what() is a sentence meant for a log line.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

}  // namespace zt::mixer
