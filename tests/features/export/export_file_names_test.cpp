/*
 * Checks how an export's file names are built from title, time and suffix, and how the files of
 * one export are found again on disk. A title is first cleaned to a narrow character set, then
 * joined with the time stamp and suffix into a stem, from which the single path and the numbered
 * section paths derive. The lookup works on the same stem, so the names written and the names
 * searched for must keep agreeing.
 */
#include "features/export/export_file_names.h"

#include "support/export_fakes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

struct TitleCase {
    std::string title;
    std::string cleaned;
};

// Characters outside the kept set are removed, not replaced, and the ends are trimmed after that:
// dropping the Japanese text and the emoji leaves " Song ", which becomes "Song". Dots and slashes
// go too, so a title cannot add directories to the path.
TEST(ExportFileNamesTest, TitleCleaningKeepsAsciiWordCharactersBlanksAndHyphens) {
    const std::vector<TitleCase> cases = {
        {"Intro: Take 2!", "Intro Take 2"},
        {"Café Nuit", "Caf Nuit"},
        {"?!:*", ""},
        {"  a_b-c  ", "a_b-c"},
        // Blanks of other scripts: kept inside, trimmed at the ends.
        {"\u00a0\u3000Song\u2003One\u00a0", "Song\u2003One"},
        {"日本語 Song 🎵", "Song"},
        {"../../etc/passwd", "etcpasswd"},
        {"tab\tinside", "tab\tinside"},
    };
    for (const auto &c : cases) EXPECT_EQ(cleanExportTitle(c.title), c.cleaned) << c.title;
}

TEST(ExportFileNamesTest, TheStemJoinsTitleTimeStampAndSuffix) {
    // The 123 ms are there to show that the stamp stops at whole seconds.
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
    EXPECT_EQ(exportTimeStamp(at), "2024-03-05T14-07-09");
    const ExportFileStem stem("/tmp/x", "Intro: Take 2!", at, "ab12cd34");
    EXPECT_EQ(stem.singlePath(), "/tmp/x/Intro Take 2_2024-03-05T14-07-09_ab12cd34.mp3");
    // A title with nothing left after cleaning still gives a usable name, which then starts with
    // the underscore.
    EXPECT_EQ(ExportFileStem("/tmp/x", "?!", at, "s").stem(), "_2024-03-05T14-07-09_s");
    // The part number is padded to the digits of the total, but to at least two: 3 of 12 gives 03
    // and 7 of 120 gives 007.
    EXPECT_EQ(stem.sectionPath(3, 12), "/tmp/x/Intro Take 2_2024-03-05T14-07-09_ab12cd34_part03.mp3");
    EXPECT_EQ(stem.sectionPath(7, 120), "/tmp/x/Intro Take 2_2024-03-05T14-07-09_ab12cd34_part007.mp3");
    EXPECT_NE(randomExportSuffix(), randomExportSuffix());
}

TEST(ExportFileNamesTest, WrittenFilesAreFoundByTheirExactNamesOnly) {
    QTemporaryDir dir;
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    const ExportFileStem stem(dir.path(), "Song", at, "aaaa");
    const ExportFileStem other(dir.path(), "Song", at, "bbbb");
    EXPECT_TRUE(stem.writtenFiles().empty());
    // Another export of the same title in the same second, and a stray file
    // whose name merely contains the stem.
    testing::writeFile(QString::fromStdString(other.sectionPath(1, 2)), "x");
    testing::writeFile(QString::fromStdString(other.sectionPath(2, 2)), "x");
    // stem() holds no directory, unlike singlePath() and sectionPath(), so the folder is put in
    // front here.
    testing::writeFile(QString::fromStdString(stem.stem() + "_part01.mp3.tmp").prepend(dir.path() + "/"),
                       "x");
    EXPECT_TRUE(stem.writtenFiles().empty());

    // Twelve sections reach two digits, so the first and last entries below also show that part 12
    // comes after part 01.
    for (std::size_t n = 1; n <= 12; ++n)
        testing::writeFile(QString::fromStdString(stem.sectionPath(n, 12)), "x");
    const auto files = stem.writtenFiles();
    ASSERT_EQ(files.size(), 12u);
    EXPECT_EQ(files.front(), stem.sectionPath(1, 12));
    EXPECT_EQ(files.back(), stem.sectionPath(12, 12));

    // Once the single file exists it is the whole answer, even with the twelve section files still
    // in the folder.
    testing::writeFile(QString::fromStdString(stem.singlePath()), "x");
    EXPECT_EQ(stem.writtenFiles(), std::vector{stem.singlePath()});
}

}  // namespace
}  // namespace zentrik
