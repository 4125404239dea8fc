/*
 * Looks up a member by key, checks its kind and returns it as a C++ value, or throws. The public
 * readers share a few helpers: member finds the value, isAbsent separates optional from required
 * reads, and stringOf, intOf and arrayOf check the kind. Objects and list elements are returned as
 * pointers into the caller's JSON, valid only while that JSON lives unchanged.
 */
#include "core/backup/backup_json_reader.h"

#include "core/backup/backup_date_time.h"
#include "core/db/json_columns.h"
#include "core/errors.h"

namespace zentrik::backup {
namespace {

// The member, or nullptr when the key is missing.
const Json *member(const Json &object, const char *key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The pointer is tested first, since a missing key has no value to ask.
bool isAbsent(const Json *value) {
    return value == nullptr || value->is_null();
}

[[noreturn]] void fail(const char *key, const char *rest) {
    throw FormatError(std::string(key) + rest);
}

std::string stringOf(const Json *value, const char *key) {
    if (value == nullptr || !value->is_string()) fail(key, " must be a string.");
    return value->get<std::string>();
}

// A missing key and a value integerValue rejects end in the same message. The test is on the
// optional, so 0 passes.
std::int64_t intOf(const Json *value, const char *key) {
    const auto number = value == nullptr ? std::nullopt : db::integerValue(*value);
    if (!number) fail(key, " must be an integer.");
    return *number;
}

// Returns a reference into the object, not a copy.
const Json &arrayOf(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (value == nullptr || !value->is_array()) fail(key, " must be a JSON array.");
    return *value;
}

}  // namespace

std::string readString(const Json &object, const char *key) {
    return stringOf(member(object, key), key);
}

// An empty text counts as present and is returned as such.
std::optional<std::string> readOptionalString(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (isAbsent(value)) return std::nullopt;
    return stringOf(value, key);
}

std::int64_t readInt(const Json &object, const char *key) {
    return intOf(member(object, key), key);
}

std::optional<std::int64_t> readOptionalInt(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (isAbsent(value)) return std::nullopt;
    return intOf(value, key);
}

// Only true and false pass; 0, 1 and "true" are refused.
bool readBool(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (value == nullptr || !value->is_boolean()) fail(key, " must be a boolean.");
    return value->get<bool>();
}

const Json *readOptionalObject(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (isAbsent(value)) return nullptr;
    if (!value->is_object()) fail(key, " must be a JSON object.");
    return value;
}

// Null is refused like a missing key, while an empty array gives an empty vector.
std::vector<const Json *> readObjectList(const Json &object, const char *key) {
    std::vector<const Json *> objects;
    for (const Json &element : arrayOf(object, key)) {
        if (!element.is_object()) fail(key, " must contain JSON objects.");
        objects.push_back(&element);
    }
    return objects;
}

std::vector<std::string> readStringList(const Json &object, const char *key) {
    std::vector<std::string> texts;
    for (const Json &element : arrayOf(object, key)) {
        if (!element.is_string()) fail(key, " must contain strings.");
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

// A missing key or a non-text fails in readString; a text that is no date fails in
// parseBackupDateTime, whose message quotes the text.
DateTime readDateTime(const Json &object, const char *key) {
    return parseBackupDateTime(readString(object, key));
}

}  // namespace zentrik::backup
