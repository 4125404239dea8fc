#pragma once

#include "channel/value.h"

#include <QByteArray>

#include <stdexcept>

namespace zt::channel {

// Bytes that are no valid encoding: truncated, an unknown type byte, a bad
// size, or bytes left over after the value.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The standard binary encoding of a Value: a type byte, then the payload in
// little-endian order; sizes as one byte below 254, else 254 and two bytes or
// 255 and four bytes; a double aligned to 8 bytes from the message's start.
class StandardCodec {
public:
    static QByteArray encode(const Value &value);
    // FormatError for anything but exactly one encoded value.
    static Value decode(const QByteArray &bytes);
};

namespace detail {

// Writes values one after another into one message.
class Writer {
public:
    void write(const Value &value);
    void writeByte(std::uint8_t byte) { _bytes.append(static_cast<char>(byte)); }
    QByteArray take() { return std::move(_bytes); }

private:
    void writeSize(std::size_t size);
    template <typename T>
    void writeRaw(T value);

    QByteArray _bytes;
};

// Reads values one after another from one message; never past its end.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : _bytes(bytes) {}
    Value read();
    std::uint8_t readByte();
    bool atEnd() const { return _position == static_cast<std::size_t>(_bytes.size()); }
    // FormatError unless every byte was read.
    void expectEnd() const;

private:
    Value read(int depth);
    std::size_t readSize();
    template <typename T>
    T readRaw();
    void require(std::size_t count) const;

    const QByteArray &_bytes;
    std::size_t _position = 0;
};

}  // namespace detail
}  // namespace zt::channel
