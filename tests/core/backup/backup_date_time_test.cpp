/*
 * Checks both directions of the backup's date texts: formatting a moment as UTC text, and parsing
 * text that has a zone, has none or is malformed. Parsed results are compared as moments in time,
 * so different spellings of one instant count as equal.
 */
#include "core/backup/backup_date_time.h"

#include "core/errors.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace std::chrono;

DateTime utc(int y, unsigned m, unsigned d, int h, int mi, int s, microseconds subseconds = {}) {
    return DateTime(sys_days(year(y) / m / d) + hours(h) + minutes(mi) + seconds(s) + subseconds);
}

TEST(BackupDateTimeTest, MomentsAreWrittenInUtcWithMillisecondsAndMicrosecondsOnlyWhenPresent) {
    // Milliseconds take three digits even when zero, and six digits appear once microseconds
    // remain: 120 ms gives ".120" and 7 µs gives ".000007". The 1969 moment lies half a second
    // before the epoch, where rounding towards zero would give the wrong second.
    const std::pair<DateTime, const char *> cases[] = {
        {utc(2024, 5, 1, 18, 30, 0), "2024-05-01T18:30:00.000Z"},
        {utc(2024, 5, 1, 18, 30, 0, 120ms), "2024-05-01T18:30:00.120Z"},
        {utc(2024, 5, 1, 18, 30, 0, 123456us), "2024-05-01T18:30:00.123456Z"},
        {utc(2024, 5, 1, 18, 30, 0, 7us), "2024-05-01T18:30:00.000007Z"},
        {utc(1969, 12, 31, 23, 59, 59, 500ms), "1969-12-31T23:59:59.500Z"},
        {utc(2000, 2, 29, 0, 0, 0), "2000-02-29T00:00:00.000Z"},
    };
    for (const auto &[time, text] : cases) EXPECT_EQ(formatBackupDateTime(time), text);
}

TEST(BackupDateTimeTest, ZonedTextsDenoteTheirMomentInUtc) {
    const DateTime moment = utc(2024, 5, 1, 18, 30, 0);
    // The offset is subtracted: 20:30 at +02:00 and 16:00 at -02:30 are both 18:30 UTC. A seventh
    // fraction digit is cut, not rounded, so .1234567 gives 123456 µs.
    const std::pair<const char *, DateTime> cases[] = {
        {"2024-05-01T18:30:00.000Z", moment},
        {"2024-05-01T18:30:00Z", moment},
        {"2024-05-01t18:30z", moment},
        {"2024-05-01 18:30:00.123456Z", moment + 123456us},
        {"2024-05-01T18:30:00.1234567Z", moment + 123456us},
        {"2024-05-01T18:30:00,5Z", moment + 500ms},
        {"2024-05-01T20:30:00+02:00", moment},
        {"2024-05-01T20:30:00+0200", moment},
        {"2024-05-01T16:00:00-02:30", moment},
        {"2024-05-01T19:30:00+01", moment},
    };
    for (const auto &[text, time] : cases) EXPECT_EQ(parseBackupDateTime(text), time) << text;
}

TEST(BackupDateTimeTest, TextsWithoutAZoneAreLocalTime) {
    // Qt applies the machine's own time zone here, so the expected values follow the zone in which
    // the test runs.
    const auto localSeconds = [](int y, int m, int d, int h, int mi, int s) {
        return DateTime(
            seconds(QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch()));
    };
    EXPECT_EQ(parseBackupDateTime("2024-05-01T18:30:00.250"), localSeconds(2024, 5, 1, 18, 30, 0) + 250ms);
    EXPECT_EQ(parseBackupDateTime("2024-01-15"), localSeconds(2024, 1, 15, 0, 0, 0));
}

TEST(BackupDateTimeTest, AnythingElseIsAFormatErrorNamingTheText) {
    // A right shape is not enough: 30 February, month 13, hour 24 and minute 60 are refused, as
    // are missing digits, an empty fraction and trailing text.
    for (const char *text : {"", "yesterday", "2024-5-01T18:30:00Z", "2024-02-30T00:00:00Z", "2024-13-01",
                             "2024-05-01T24:00:00Z", "2024-05-01T18:60Z", "2024-05-01T18:30:00.Z",
                             "2024-05-01T18:30:00+2", "2024-05-01T18:30:00Z trailing", "2024-05-01T18"}) {
        try {
            parseBackupDateTime(text);
            ADD_FAILURE() << text;
        } catch (const FormatError &error) {
            EXPECT_EQ(error.message(), "Invalid date format: " + std::string(text));
        }
    }
}

}  // namespace
}  // namespace zentrik
