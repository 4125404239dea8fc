/*
 * Gives linked audio records to the repair service and checks which path comes back. A record
 * whose file exists is answered as it is. Otherwise four places are tried in turn: the display
 * name and then the stored name in documents, then the same two in storage. Only a file counts,
 * not a folder, and without a match the record stays unchanged.
 */
#include "core/files/app_linked_audio_path_repair_service.h"
#include "file_test_support.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace zentrik {
namespace {

using testing::runTask;
using testing::writeFile;

// The file name at the end of the old stored path, which is what the search by stored name looks
// for.
const char *const kStoredName = "0b7c7d0e-2c4e-4c11-9a57-1f1b0c9d2e3f.mp3";

class LinkedAudioPathRepairTest : public ::testing::Test {
protected:
    // Offset, volume and live mode get fixed values, so comparing whole records also shows that a
    // repair left them alone.
    LinkedAudioFile track(const QString &filePath, const std::string &displayName) const {
        return LinkedAudioFile({.filePath = filePath.toStdString(),
                                .displayName = displayName,
                                .offsetMillis = 1250,
                                .volumePercent = 70,
                                .playInLiveMode = false});
    }

    // A stored path from before the application-support folder moved (another machine, a restored backup).
    QString oldStoredPath() const { return folders.root() + "/old_support/linked_audio/" + kStoredName; }

    std::string repairedPath(const LinkedAudioFile &file) const {
        return runTask(service.repairIfNeeded(file)).filePath();
    }

    // Declared before the service, which is built on its paths.
    testing::TemporaryFolders folders;
    AppLinkedAudioPathRepairService service{folders.paths()};
};

TEST_F(LinkedAudioPathRepairTest, AFileThatExistsIsAnsweredUnchanged) {
    const QString stored = writeFile(folders.storage() + "/" + kStoredName, "audio");
    // This file would be the first candidate of a search, so the test fails if a search starts
    // while the recorded path still exists.
    writeFile(folders.documents() + "/Intro.mp3", "audio");
    const LinkedAudioFile file = track(stored, "Intro.mp3");

    EXPECT_EQ(runTask(service.repairIfNeeded(file)), file);
}

TEST_F(LinkedAudioPathRepairTest, ARepairKeepsEveryOtherField) {
    const QString moved = writeFile(folders.documents() + "/Intro.mp3", "audio");

    // Nothing exists at the old path, so the documents file is taken; the expected record differs
    // from the input only in its path.
    EXPECT_EQ(runTask(service.repairIfNeeded(track(oldStoredPath(), "Intro.mp3"))),
              track(moved, "Intro.mp3"));
}

TEST_F(LinkedAudioPathRepairTest, NothingFoundAnswersTheRecordUnchanged) {
    const LinkedAudioFile file = track(oldStoredPath(), "Intro.mp3");

    EXPECT_EQ(runTask(service.repairIfNeeded(file)), file);
}

// One layout of files on disk, the record to repair and the path it should end up with.
struct RepairCase {
    const char *what;
    std::vector<QString> existing;  // files below the temporary root
    const char *displayName;        // "{root}" stands for the temporary root
    bool storedPathEmpty;
    QString expected;  // below the root; empty: left unchanged

    friend void PrintTo(const RepairCase &repair, std::ostream *out) { *out << repair.what; }
};

class RepairOrderTest : public LinkedAudioPathRepairTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairOrderTest, TakesTheFirstCandidateThatExists) {
    const RepairCase repair = GetParam();
    // writeFile makes the missing folders, which is how Intro.mp3/inner yields a folder named
    // Intro.mp3.
    for (const QString &file : repair.existing) writeFile(folders.root() + "/" + file, "audio");
    // No case creates a file at the old path, so a stored path that is not empty still needs
    // repair.
    const QString filePath = repair.storedPathEmpty ? QString() : oldStoredPath();
    // The cases are written without knowing the temporary root, so an absolute display name can
    // only be completed here.
    const std::string displayName =
        QString::fromUtf8(repair.displayName).replace("{root}", folders.root()).toStdString();

    const std::string expected = repair.expected.isEmpty()
                                     ? filePath.toStdString()
                                     : (folders.root() + "/" + repair.expected).toStdString();
    EXPECT_EQ(repairedPath(track(filePath, displayName)), expected);
}

const QString kInStorage = QStringLiteral("support/linked_audio/") + kStoredName;

// The first four cases start with all four candidates and drop the winner each time, leaving four,
// three, two and one, which pins the whole order. Further down, ../Intro.mp3 is cut to Intro.mp3:
// the documents file is found, but the one in the root alone is not. Likewise sub/Intro.mp3 is cut
// to Intro.mp3, which does not lie directly in documents.
INSTANTIATE_TEST_SUITE_P(
    Candidates, RepairOrderTest,
    ::testing::Values(
        // The documents file wins although the stored copy is still in storage.
        RepairCase{"display name in documents",
                   {"documents/Intro.mp3", "documents/" + QString(kStoredName),
                    "support/linked_audio/Intro.mp3", kInStorage},
                   "Intro.mp3",
                   false,
                   "documents/Intro.mp3"},
        RepairCase{"stored name in documents",
                   {"documents/" + QString(kStoredName), "support/linked_audio/Intro.mp3", kInStorage},
                   "Intro.mp3",
                   false,
                   "documents/" + QString(kStoredName)},
        RepairCase{"display name in storage",
                   {"support/linked_audio/Intro.mp3", kInStorage},
                   "Intro.mp3",
                   false,
                   "support/linked_audio/Intro.mp3"},
        RepairCase{"stored name in storage", {kInStorage}, "Intro.mp3", false, kInStorage},
        RepairCase{"blank display name", {kInStorage}, " \t", false, kInStorage},
        RepairCase{"no stored path: the display name is the file name",
                   {"support/linked_audio/Intro.mp3"},
                   "Intro.mp3",
                   true,
                   "support/linked_audio/Intro.mp3"},
        // Only the file-name part of a display name is joined onto a folder.
        RepairCase{"display name climbing out of documents",
                   {"Intro.mp3", "documents/Intro.mp3"},
                   "../Intro.mp3",
                   false,
                   "documents/Intro.mp3"},
        RepairCase{"display name climbing out alone", {"Intro.mp3"}, "../Intro.mp3", false, ""},
        RepairCase{"display name with folders", {"documents/sub/Intro.mp3"}, "sub/Intro.mp3", false, ""},
        RepairCase{"absolute display name", {"elsewhere/Intro.mp3"}, "{root}/elsewhere/Intro.mp3", false, ""},
        RepairCase{"display name of a folder", {"documents/x/readme"}, "..", false, ""},
        RepairCase{"a folder named like the file", {"documents/Intro.mp3/inner"}, "Intro.mp3", false, ""}),
    [](const ::testing::TestParamInfo<RepairCase> &info) {
        // GoogleTest allows no spaces or punctuation in these names, so "blank display name"
        // becomes blankdisplayname. The results must stay unique, so two descriptions may not
        // differ in spaces or punctuation alone.
        std::string name;
        for (const char c : std::string(info.param.what)) {
            // The cast is needed because isalnum is undefined for negative values other than EOF,
            // and char may be signed.
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

}  // namespace
}  // namespace zentrik
