#pragma once

#include <functional>
#include <string>

namespace zentrik {

// Makes the ids of new records; injected so that tests can name them.
using RecordIdGenerator = std::function<std::string()>;

// A new random version-4 UUID as lower-case text without braces.
std::string newRandomRecordId();

}  // namespace zentrik
