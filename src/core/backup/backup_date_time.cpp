/*
 * Converts backup times to text and back. Formatting writes UTC with three decimals, or six when
 * microseconds are left over, and a final Z. Parsing moves one Cursor through the date, then an
 * optional time with fraction and offset; a mismatch, a value out of range or leftover text throws
 * FormatError. The helpers advance the same cursor, so their calls must follow the order of the
 * text.
 */
#include "core/backup/backup_date_time.h"

#include "core/errors.h"

#include <QDateTime>

#include <cstdio>
#include <optional>

namespace zentrik {
namespace {

using namespace std::chrono;

// Reads the text left to right; every read fails the parse on a mismatch.
class Cursor {
public:
    explicit Cursor(std::string_view text) : _text(text) {}

    bool atEnd() const { return _position == _text.size(); }
    std::optional<char> peek() const {
        return atEnd() ? std::nullopt : std::optional<char>(_text[_position]);
    }
    bool skip(char expected) {
        // At the end of the text peek gives nullopt, which differs from any character, so skip
        // returns false there.
        if (peek() != expected) return false;
        ++_position;
        return true;
    }
    bool skipDigit() {
        if (!peekDigit()) return false;
        ++_position;
        return true;
    }
    bool peekDigit() const {
        const auto next = peek();
        return next && *next >= '0' && *next <= '9';
    }
    // Exactly `count` digits as a number.
    int number(int count) {
        // Callers ask for at most four digits, so the int cannot overflow; "07" gives 7.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!peekDigit()) fail();
            value = value * 10 + (_text[_position++] - '0');
        }
        return value;
    }
    void expect(char expected) {
        if (!skip(expected)) fail();
    }
    [[noreturn]] void fail() const { throw FormatError("Invalid date format: " + std::string(_text)); }

private:
    std::string_view _text;
    std::size_t _position = 0;
};

microseconds fraction(Cursor &cursor) {
    if (!cursor.skip('.') && !cursor.skip(',')) return microseconds(0);
    if (!cursor.peekDigit()) cursor.fail();
    std::int64_t micros = 0;
    // Missing digits count as zeros, so .5 gives 500000. Digits after the sixth are consumed below
    // but dropped without rounding: .1234567 gives 123456.
    for (int digit = 0; digit < 6; ++digit)
        micros = micros * 10 + (cursor.peekDigit() ? cursor.number(1) : 0);
    while (cursor.skipDigit()) {
    }
    return microseconds(micros);
}

// None for a local time.
std::optional<minutes> zoneOffset(Cursor &cursor) {
    if (cursor.skip('Z') || cursor.skip('z')) return minutes(0);
    int sign = 0;
    if (cursor.skip('+'))
        sign = 1;
    else if (cursor.skip('-'))
        sign = -1;
    else
        return std::nullopt;
    const int offsetHours = cursor.number(2);
    int offsetMinutes = 0;
    // Accepts +05, +0530 and +05:30, but a colon must be followed by two digits. For -03:30 the
    // result is -(3 * 60 + 30) = -210 minutes.
    if (cursor.skip(':') || cursor.peekDigit()) offsetMinutes = cursor.number(2);
    if (offsetHours > 23 || offsetMinutes > 59) cursor.fail();
    return minutes(sign * (offsetHours * 60 + offsetMinutes));
}

}  // namespace

std::string formatBackupDateTime(DateTime time) {
    // floor rounds down before 1970 too, so the time since midnight is never negative: one
    // microsecond before the epoch prints as 1969-12-31T23:59:59.999999Z.
    const auto midnight = floor<days>(time);
    const year_month_day date(midnight);
    const hh_mm_ss<microseconds> clock(time - midnight);
    const auto micros = clock.subseconds().count();
    char text[40];
    const int length =
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()), static_cast<int>(micros / 1000));
    std::string result(text, static_cast<std::size_t>(length));
    // The remainder adds three more digits: 5250 microseconds print as .005 followed by 250.
    if (micros % 1000 != 0) {
        std::snprintf(text, sizeof text, "%03d", static_cast<int>(micros % 1000));
        result += text;
    }
    return result + 'Z';
}

DateTime parseBackupDateTime(std::string_view text) {
    Cursor cursor(text);
    const int yearNumber = cursor.number(4);
    cursor.expect('-');
    const int monthNumber = cursor.number(2);
    cursor.expect('-');
    const int dayNumber = cursor.number(2);
    const year_month_day date{year(yearNumber), month(static_cast<unsigned>(monthNumber)),
                              day(static_cast<unsigned>(dayNumber))};
    // Reading two digits would let month 13 or 2023-02-29 through; ok() checks the date against
    // the calendar.
    if (!date.ok()) cursor.fail();

    int hour = 0, minute = 0, second = 0;
    microseconds subseconds(0);
    std::optional<minutes> offset;
    if (cursor.skip('T') || cursor.skip('t') || cursor.skip(' ')) {
        hour = cursor.number(2);
        cursor.expect(':');
        minute = cursor.number(2);
        if (cursor.skip(':')) {
            second = cursor.number(2);
            subseconds = fraction(cursor);
        }
        if (hour > 23 || minute > 59 || second > 59) cursor.fail();
        // An offset is read only after a time. A bare date therefore means local midnight, and
        // 2024-01-01Z fails the end check.
        offset = zoneOffset(cursor);
    }
    if (!cursor.atEnd()) cursor.fail();

    const auto timeOfDay = hours(hour) + minutes(minute) + seconds(second);
    // Subtracting the offset gives UTC: 10:00+02:00 becomes 08:00.
    if (offset) return DateTime(sys_days(date) + timeOfDay - *offset + subseconds);
    // A local time: the platform's zone rules decide the offset at that date.
    const QDateTime local(QDate(yearNumber, monthNumber, dayNumber), QTime(hour, minute, second),
                          Qt::LocalTime);
    // The QTime holds whole seconds only, so the fraction is added here and keeps its
    // microseconds, which QDateTime's millisecond precision could not hold.
    return DateTime(seconds(local.toSecsSinceEpoch()) + subseconds);
}

}  // namespace zentrik
