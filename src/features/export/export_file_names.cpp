/*
 * Builds the names an export writes to and later finds the files by recomputing those names. The
 * constructor fixes the stem once, and the path methods add an ending to it. Writing and finding
 * share the same numbering helper, so both follow any change to the pattern.
 */
#include "features/export/export_file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace zentrik {

namespace {

bool isKeptTitleCharacter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    if (c == U'_' || c == U'-') return true;
    // White space of any script stays; QChar answers for the whole code point range.
    return QChar::isSpace(c);
}

// Starts at one so that 0 counts as one digit; 9 gives 1, 10 gives 2 and 100 gives 3.
std::size_t digitCount(std::size_t value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// The widest section numbering looked for: more sections than any setlist holds.
constexpr std::size_t maxSectionNumberWidth = 6;

}  // namespace

// "Café #2" becomes "Caf 2". A title with nothing to keep becomes empty, and the stem then begins
// with an underscore.
std::string cleanExportTitle(const std::string &title) {
    QString kept;
    // Read as UCS-4 so that a character outside the basic plane is judged as one code point, not
    // as two surrogates.
    for (const char32_t c : QString::fromStdString(title).toUcs4()) {
        if (isKeptTitleCharacter(c)) kept.append(QString::fromUcs4(&c, 1));
    }
    return kept.trimmed().toStdString();
}

std::string exportTimeStamp(const QDateTime &localTime) {
    return localTime.toString("yyyy-MM-ddTHH-mm-ss").toStdString();
}

ExportFileStem::ExportFileStem(QString directory, const std::string &title, const QDateTime &localTime,
                               const std::string &uniqueSuffix)
    : _directory(std::move(directory)),
      _stem(cleanExportTitle(title) + "_" + exportTimeStamp(localTime) + "_" + uniqueSuffix) {}

std::string ExportFileStem::singlePath() const {
    return QDir(_directory).filePath(QString::fromStdString(_stem + ".mp3")).toStdString();
}

namespace {

std::string numberedPath(const QString &directory, const std::string &stem, std::size_t number,
                         std::size_t width) {
    const auto digits = QString::number(number).rightJustified(static_cast<qsizetype>(width), '0');
    return QDir(directory).filePath(QString::fromStdString(stem) + "_part" + digits + ".mp3").toStdString();
}

bool isFile(const std::string &path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

}  // namespace

std::string ExportFileStem::sectionPath(std::size_t sectionNumber, std::size_t sectionCount) const {
    // Section 3 of 12 ends in "_part03", section 3 of 120 in "_part003".
    return numberedPath(_directory, _stem, sectionNumber, std::max<std::size_t>(2, digitCount(sectionCount)));
}

std::vector<std::string> ExportFileStem::writtenFiles() const {
    if (isFile(singlePath())) return {singlePath()};
    // Each width is probed from section 1. With 120 three-digit files, width 2 finds none and
    // width 3 is accepted.
    for (std::size_t width = 2; width <= maxSectionNumberWidth; ++width) {
        std::vector<std::string> sections;
        // The next number is the count found so far plus one, so a gap ends the run: files 1, 2
        // and 4 yield two.
        while (isFile(numberedPath(_directory, _stem, sections.size() + 1, width)))
            sections.push_back(numberedPath(_directory, _stem, sections.size() + 1, width));
        // A numbering counts only when its width is the one its count gives.
        if (!sections.empty() && std::max<std::size_t>(2, digitCount(sections.size())) == width)
            return sections;
    }
    return {};
}

std::string randomExportSuffix() {
    // Id128 prints the UUID without braces or hyphens, so the first eight characters are all hex
    // digits.
    return QUuid::createUuid().toString(QUuid::Id128).left(8).toStdString();
}

}  // namespace zentrik
