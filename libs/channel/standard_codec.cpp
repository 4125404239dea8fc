/*
 * Serialises a Value as a type byte followed by its payload, and parses it back. Writer appends to
 * one growing buffer, Reader moves _position forward over the bytes, and both recurse into lists
 * and maps. The two must mirror each other in type bytes, size prefixes, byte order and the
 * padding before doubles. Reader checks how many bytes are left before it takes any, and throws
 * FormatError when they run short.
 */
#include "channel/standard_codec.h"

#include <QtEndian>

#include <cstring>

namespace zt::channel {

namespace {

// These numbers are part of the encoded message: renumbering one makes bytes encoded before the
// change unreadable or misread.
enum Type : std::uint8_t {
    nullType = 0,
    trueType = 1,
    falseType = 2,
    int32Type = 3,
    int64Type = 4,
    doubleType = 6,
    stringType = 7,
    listType = 12,
    mapType = 13,
};

// Deeper nesting than any message of ours: refused rather than recursed into.
constexpr int maxDepth = 64;

// Merges several lambdas into one callable, so that std::visit picks the branch by the type of the
// value held.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

QByteArray StandardCodec::encode(const Value &value) {
    detail::Writer writer;
    writer.write(value);
    return writer.take();
}

Value StandardCodec::decode(const QByteArray &bytes) {
    detail::Reader reader(bytes);
    Value value = reader.read();
    reader.expectEnd();
    return value;
}

namespace detail {

template <typename T>
void Writer::writeRaw(T value) {
    // The order is fixed so that the bytes don't depend on the host: the int32 258 becomes 02 01
    // 00 00 in hex.
    const T little = qToLittleEndian(value);
    _bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void Writer::writeSize(std::size_t size) {
    // A size takes one, three or five bytes: 253 is that single byte, 300 is 254 and then 2C 01 in
    // hex, and 70,000 is 255 and then 70 11 01 00.
    if (size < 254) {
        writeByte(static_cast<std::uint8_t>(size));
    } else if (size <= 0xFFFF) {
        writeByte(254);
        writeRaw(static_cast<std::uint16_t>(size));
    } else {
        writeByte(255);
        writeRaw(static_cast<std::uint32_t>(size));
    }
}

void Writer::write(const Value &value) {
    std::visit(Overloaded{
                   [&](std::monostate) { writeByte(nullType); },
                   [&](bool flag) { writeByte(flag ? trueType : falseType); },
                   [&](std::int32_t number) {
                       writeByte(int32Type);
                       writeRaw(number);
                   },
                   [&](std::int64_t number) {
                       writeByte(int64Type);
                       writeRaw(number);
                   },
                   [&](double number) {
                       // The bits start at a multiple of 8 from the start of the buffer: a double
                       // on its own is the type byte, seven zeros and eight bytes, 16 in all.
                       writeByte(doubleType);
                       while (_bytes.size() % 8 != 0) writeByte(0);
                       std::uint64_t bits;
                       std::memcpy(&bits, &number, sizeof bits);
                       writeRaw(bits);
                   },
                   [&](const std::string &text) {
                       writeByte(stringType);
                       writeSize(text.size());
                       _bytes.append(text.data(), static_cast<qsizetype>(text.size()));
                   },
                   [&](const Value::List &list) {
                       writeByte(listType);
                       writeSize(list.size());
                       for (const auto &item : list) write(item);
                   },
                   [&](const Value::Map &map) {
                       writeByte(mapType);
                       // Counts pairs, not values: a map of two pairs writes 2 and then four
                       // values, each key directly before its item.
                       writeSize(map.size());
                       for (const auto &[key, item] : map) {
                           write(key);
                           write(item);
                       }
                   },
               },
               value.variant());
}

void Reader::require(std::size_t count) const {
    // Compares with what is left instead of adding to _position, so that a huge count can't
    // overflow the sum.
    if (count > static_cast<std::size_t>(_bytes.size()) - _position) {
        throw FormatError("Message truncated at byte " + std::to_string(_position) + ".");
    }
}

std::uint8_t Reader::readByte() {
    require(1);
    return static_cast<std::uint8_t>(_bytes[static_cast<qsizetype>(_position++)]);
}

template <typename T>
T Reader::readRaw() {
    require(sizeof(T));
    T little;
    std::memcpy(&little, _bytes.constData() + _position, sizeof little);
    _position += sizeof little;
    return qFromLittleEndian(little);
}

std::size_t Reader::readSize() {
    const std::uint8_t first = readByte();
    if (first < 254) return first;
    if (first == 254) return readRaw<std::uint16_t>();
    return readRaw<std::uint32_t>();
}

void Reader::expectEnd() const {
    if (!atEnd())
        throw FormatError("Unexpected bytes after the message at byte " + std::to_string(_position) + ".");
}

Value Reader::read() {
    return read(0);
}

Value Reader::read(int depth) {
    // The outermost value has depth 0, so a value inside 64 containers is still read and one
    // inside 65 is refused.
    if (depth > maxDepth) throw FormatError("Message nested too deeply.");
    // Kept for the error message: by the time the default case throws, readByte() has moved past
    // the type byte.
    const std::size_t start = _position;
    switch (readByte()) {
        case nullType:
            return Value();
        case trueType:
            return Value(true);
        case falseType:
            return Value(false);
        case int32Type:
            return Value(readRaw<std::int32_t>());
        case int64Type:
            return Value(readRaw<std::int64_t>());
        // The padding is worked out from _position, so it matches the writer's only if both count
        // from the start of the same buffer. The skipped bytes aren't compared with zero.
        case doubleType: {
            while (_position % 8 != 0) readByte();
            const auto bits = readRaw<std::uint64_t>();
            double number;
            std::memcpy(&number, &bits, sizeof number);
            return Value(number);
        }
        case stringType: {
            const std::size_t size = readSize();
            // Must come before the string is built, since its constructor copies size bytes
            // without knowing where the message ends.
            require(size);
            std::string text(_bytes.constData() + _position, size);
            _position += size;
            return Value(std::move(text));
        }
        case listType: {
            const std::size_t size = readSize();
            // Every item takes at least one byte: a size beyond the rest is a lie.
            require(size);
            Value::List list;
            // The check above also bounds this allocation: a ten-byte message that claims
            // 4,000,000,000 items throws before memory is reserved.
            list.reserve(size);
            for (std::size_t i = 0; i < size; ++i) list.push_back(read(depth + 1));
            return Value(std::move(list));
        }
        case mapType: {
            const std::size_t size = readSize();
            require(2 * size);  // a key and a value of at least one byte each
            Value::Map map;
            map.reserve(size);
            for (std::size_t i = 0; i < size; ++i) {
                // The key is read in a statement of its own, because two reads as arguments of one
                // call could run in either order and swap key and item.
                Value key = read(depth + 1);
                map.emplace_back(std::move(key), read(depth + 1));
            }
            return Value(std::move(map));
        }
        default:
            throw FormatError("Unknown type byte at byte " + std::to_string(start) + ".");
    }
}

}  // namespace detail
}  // namespace zt::channel
