#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zt::prefs {

// The file could not be read or written.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// The file exists but holds no JSON object (or one nested too deep to be
// read safely). It is left as it is.
class CorruptFileError : public Error {
public:
    using Error::Error;
};

enum class ValueType { Integer, String, Bool, Other };

// A key read as one type holds a value of another.
class WrongTypeError : public Error {
public:
    WrongTypeError(std::string key, ValueType expected, ValueType actual);

    const std::string &key() const noexcept { return _key; }
    ValueType expected() const noexcept { return _expected; }
    ValueType actual() const noexcept { return _actual; }

private:
    std::string _key;
    ValueType _expected;
    ValueType _actual;
};

// Several changes to the preferences, written together.
class Changes {
public:
    using Value = std::variant<std::int64_t, std::string, bool>;

    Changes &setInt(std::string key, std::int64_t value) { return add(std::move(key), value); }
    Changes &setString(std::string key, std::string value) { return add(std::move(key), std::move(value)); }
    Changes &setBool(std::string key, bool value) { return add(std::move(key), value); }
    Changes &remove(std::string key) {
        // Built in place: a none passed through an optional parameter makes
        // GCC 12 -O2 warn that the empty variant may be used uninitialized.
        _entries.emplace_back(std::move(key), std::nullopt);
        return *this;
    }

    // In the order given; none: remove the key.
    const std::vector<std::pair<std::string, std::optional<Value>>> &entries() const noexcept {
        return _entries;
    }

private:
    Changes &add(std::string key, Value value) {
        _entries.emplace_back(std::move(key), std::move(value));
        return *this;
    }

    std::vector<std::pair<std::string, std::optional<Value>>> _entries;
};

// A typed key-value file: 64-bit integers, strings and booleans under string
// keys, stored as one JSON object ({"bpm": 120, "sound": "tock", "on": true}),
// so each value keeps its type. Every change rewrites the file atomically (a
// temporary file in the same folder, then a rename): a failed write leaves the
// old file whole and this object unchanged. Values of other JSON types, as a
// hand-edited file may hold, are kept as they are and read as WrongTypeError.
// Not thread-safe: one owner thread.
class Preferences {
public:
    // Reads the file; a missing file gives empty preferences (the file and its
    // folder are made at the first change). Error when the file cannot be
    // read, CorruptFileError when it holds no JSON object; the file is never
    // touched then.
    explicit Preferences(QString path);

    const QString &path() const noexcept { return _path; }

    bool contains(const std::string &key) const { return _values.contains(key); }
    std::optional<ValueType> typeOf(const std::string &key) const;

    // None when the key is absent; WrongTypeError when it holds another type.
    std::optional<std::int64_t> getInt(const std::string &key) const;
    std::optional<std::string> getString(const std::string &key) const;
    std::optional<bool> getBool(const std::string &key) const;

    // Each writes the file; Error when the write fails.
    void setInt(const std::string &key, std::int64_t value) { apply(Changes().setInt(key, value)); }
    void setString(const std::string &key, const std::string &value) {
        apply(Changes().setString(key, value));
    }
    void setBool(const std::string &key, bool value) { apply(Changes().setBool(key, value)); }
    // Whether the key was there.
    bool remove(const std::string &key);
    // All the changes in one write, or none of them when it fails. Nothing is
    // written when they change nothing.
    void apply(const Changes &changes);

private:
    const nlohmann::ordered_json *find(const std::string &key, ValueType expected) const;
    void write(const nlohmann::ordered_json &values) const;

    QString _path;
    nlohmann::ordered_json _values;
};

}  // namespace zt::prefs
