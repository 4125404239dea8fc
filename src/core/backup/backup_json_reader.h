#pragma once

// Typed reads of the members of a backup document's objects. Every failure is
// a FormatError whose message begins with the bare key: "startBpm must be an
// integer.". A missing required key fails like a value of the wrong kind.

#include "core/domain/date_time.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik::backup {

using Json = nlohmann::ordered_json;

std::string readString(const Json &object, const char *key);
// Null and a missing key give none.
std::optional<std::string> readOptionalString(const Json &object, const char *key);
// A number with a fraction or an exponent is no integer.
std::int64_t readInt(const Json &object, const char *key);
std::optional<std::int64_t> readOptionalInt(const Json &object, const char *key);
bool readBool(const Json &object, const char *key);
// The object, or nullptr for null and a missing key.
const Json *readOptionalObject(const Json &object, const char *key);
// Every element is checked to be an object before any is used.
std::vector<const Json *> readObjectList(const Json &object, const char *key);
// Every element is checked to be a text.
std::vector<std::string> readStringList(const Json &object, const char *key);
// An ISO 8601 text (see parseBackupDateTime).
DateTime readDateTime(const Json &object, const char *key);

}  // namespace zentrik::backup
