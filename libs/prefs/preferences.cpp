/*
 * Loads a JSON object from disk once, serves typed reads from memory, and rewrites the whole file
 * when something changes. Reads go through find(), which checks the stored type before a getter
 * converts the value. Setters and remove() wrap their change in a Changes and hand it to apply(),
 * which edits a copy, writes it, and only then makes it the current state, so a failed write
 * leaves memory as it was.
 */
#include "prefs/preferences.h"

#include "fileio/write_all.h"
#include "json/parse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace zt::prefs {
namespace {

using Json = nlohmann::ordered_json;

std::string typeText(ValueType type) {
    switch (type) {
        case ValueType::Integer:
            return "an integer";
        case ValueType::String:
            return "a string";
        case ValueType::Bool:
            return "a boolean";
        case ValueType::Other:
            return "another kind of value";
    }
    return "another kind of value";
}

// Sorts a stored value into the types the getters can return. Floats, null, arrays and objects
// count as Other: 5 is an Integer, 5.0 is not, and 9223372036854775808, one past the signed
// maximum, is Other too.
ValueType typeOfValue(const Json &value) {
    if (value.is_boolean()) return ValueType::Bool;
    if (value.is_string()) return ValueType::String;
    if (value.is_number_integer()) {
        // Non-negative numbers parse as unsigned: they are ours while they fit 64 signed bits.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return ValueType::Other;
        return ValueType::Integer;
    }
    return ValueType::Other;
}

}  // namespace

// The base is built first, while key still holds its text; the move into _key comes after.
WrongTypeError::WrongTypeError(std::string key, ValueType expected, ValueType actual)
    : Error("Preference \"" + key + "\" holds " + typeText(actual) + ", not " + typeText(expected)),
      _key(std::move(key)),
      _expected(expected),
      _actual(actual) {}

// A missing file returns early and keeps the empty object set here, ready for lookups and edits.
Preferences::Preferences(QString path) : _path(std::move(path)), _values(Json::object()) {
    QFile file(_path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot read the preferences file " + _path.toStdString() + ": " +
                    file.errorString().toStdString());
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error("Cannot read the preferences file " + _path.toStdString() + ": " +
                    file.errorString().toStdString());
    const std::string corrupt = "The preferences file " + _path.toStdString() + " holds no JSON object";
    Json values;
    try {
        values =
            json::parseBounded(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } catch (const json::ParseError &error) {
        throw CorruptFileError(corrupt + ": " + error.what());
    }
    if (!values.is_object()) throw CorruptFileError(corrupt);
    _values = std::move(values);
}

std::optional<ValueType> Preferences::typeOf(const std::string &key) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return std::nullopt;
    return typeOfValue(*found);
}

// Null means the key is absent; a key holding JSON null is present and throws. The pointer goes
// into _values, so use it before the next apply().
const Json *Preferences::find(const std::string &key, ValueType expected) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return nullptr;
    const ValueType actual = typeOfValue(*found);
    if (actual != expected) throw WrongTypeError(key, expected, actual);
    return &*found;
}

std::optional<std::int64_t> Preferences::getInt(const std::string &key) const {
    const Json *value = find(key, ValueType::Integer);
    if (value == nullptr) return std::nullopt;
    // find() lets through only integers that fit, so this conversion cannot wrap.
    return value->get<std::int64_t>();
}

std::optional<std::string> Preferences::getString(const std::string &key) const {
    const Json *value = find(key, ValueType::String);
    if (value == nullptr) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> Preferences::getBool(const std::string &key) const {
    const Json *value = find(key, ValueType::Bool);
    if (value == nullptr) return std::nullopt;
    return value->get<bool>();
}

bool Preferences::remove(const std::string &key) {
    if (!contains(key)) return false;
    apply(Changes().remove(key));
    return true;
}

void Preferences::apply(const Changes &changes) {
    // Changes run in order on the copy, so the last one for a key wins: setInt("a", 1) then
    // remove("a") leaves it absent.
    Json next = _values;
    for (const auto &[key, value] : changes.entries()) {
        if (!value) {
            next.erase(key);
        } else {
            // An existing key keeps its place and a new one goes last. The comparison below sees
            // that order, so removing a key and setting the same value again in one batch still
            // rewrites the file, unless the key was last.
            std::visit([&next, &key](const auto &typed) { next[key] = typed; }, *value);
        }
    }
    // Compared as text: JSON equality takes 5 for 5.0, and a hand-edited 5.0
    // that setInt(5) left in place would still fail every getInt.
    if (next.dump() == _values.dump()) return;
    write(next);
    _values = std::move(next);
}

void Preferences::write(const Json &values) const {
    const std::string where = " the preferences file " + _path.toStdString();
    // QSaveFile does not create folders; mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(_path).absolutePath())) throw Error("Cannot make the folder of" + where);
    QSaveFile file(_path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error("Cannot write" + where + ": " + file.errorString().toStdString());
    const std::string text = values.dump(2) + "\n";
    // An unfinished QSaveFile discards its temporary file: the old file stays.
    try {
        fileio::writeAll(file, text);
    } catch (const fileio::WriteError &error) {
        throw Error("Cannot write" + where + ": " + error.what());
    }
    if (!file.commit()) throw Error("Cannot write" + where + ": " + file.errorString().toStdString());
}

}  // namespace zt::prefs
