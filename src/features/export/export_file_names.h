#pragma once

// Where an export writes: a stem of its own per export in the temporary
// directory, and the exact names the engine gives its files.

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Keeps ASCII letters, ASCII digits, "_", "-" and white space and drops every
// other character (accented letters, punctuation, any other script), then
// trims white space, Unicode blanks included, at both ends. Inner spaces stay.
std::string cleanExportTitle(const std::string &title);

// The local date and time as YYYY-MM-DDTHH-MM-SS.
std::string exportTimeStamp(const QDateTime &localTime);

// One export's output: directory + "/" + stem + ".mp3", and for a split export
// stem + "_partNN.mp3" (section numbers from 1, zero-padded to at least two
// digits and to the digit count of the number of sections).
class ExportFileStem {
public:
    // stem = cleaned title + "_" + time stamp + "_" + uniqueSuffix, so that two
    // exports of one title within a second never share a name.
    ExportFileStem(QString directory, const std::string &title, const QDateTime &localTime,
                   const std::string &uniqueSuffix);

    const std::string &stem() const { return _stem; }
    std::string singlePath() const;
    std::string sectionPath(std::size_t sectionNumber, std::size_t sectionCount) const;

    // The files the engine wrote for this stem, in output order: the single
    // file when it exists, else the split sections numbered 1, 2, … up to the
    // first number missing. Matched by exact names, never by a search.
    std::vector<std::string> writtenFiles() const;

private:
    QString _directory;
    std::string _stem;
};

// Eight hex digits of a fresh random UUID.
std::string randomExportSuffix();

}  // namespace zentrik
