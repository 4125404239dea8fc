/*
 * Imports picked audio files into a storage folder below a temporary root and checks the stored
 * name, the bytes, the log and the failures. The importer takes a picked path and name, has the
 * storage make the copy, and answers the same name with the stored path. Some tests call the
 * storage directly, where a missing source gives a different message than through the importer.
 */
#include "core/errors.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/copying_linked_audio_import_service.h"
#include "file_test_support.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

namespace zentrik {
namespace {

using testing::entriesOf;
using testing::readFile;
using testing::runTask;
using testing::writeFile;

class LinkedAudioImportTest : public ::testing::Test {
protected:
    // The order matters: the storage is built on the folders' paths and the importer on the
    // storage.
    testing::TemporaryFolders folders;
    AppLinkedAudioFileStorage storage{folders.paths()};
    CopyingLinkedAudioImportService importer{storage};
};

struct NamingCase {
    const char *name;
    const char *storedSuffix;  // what follows the UUID in the stored file's name

    // GoogleTest finds this through argument-dependent lookup and prints the name instead of the
    // struct's raw bytes.
    friend void PrintTo(const NamingCase &naming, std::ostream *out) { *out << naming.name; }
};

class ImportNamingTest : public LinkedAudioImportTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(ImportNamingTest, StoresACopyNamedByANewUuidAndTheLowerCasedExtension) {
    const NamingCase naming = GetParam();
    // The file on disk ends in .bin, so the extension of the stored copy can only come from the
    // picked name.
    const QString source = writeFile(folders.music() + "/source.bin", "audio bytes");

    const PickedLinkedAudioFile imported =
        runTask(importer.importPickedAudioFile(PickedLinkedAudioFile(source.toStdString(), naming.name)));

    EXPECT_EQ(imported.name(), naming.name);
    const QFileInfo stored(QString::fromStdString(imported.path()));
    // The parent has to be the storage folder itself, so a name like ../../outside.mp3 must not
    // steer the copy elsewhere.
    EXPECT_EQ(stored.absolutePath(), QDir(folders.storage()).absolutePath());
    // A version 4 UUID has a 4 at the start of its third group and 8, 9, a or b at the start of
    // its fourth. The suffix is escaped so that its dot matches only a dot; for live.take.Mp3 just
    // .mp3 may follow the UUID.
    const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}") +
        QRegularExpression::escape(QString::fromUtf8(naming.storedSuffix)) + u'$');
    EXPECT_TRUE(uuidV4.match(stored.fileName()).hasMatch()) << stored.fileName().toStdString();
    EXPECT_EQ(readFile(stored.filePath()), "audio bytes");
    EXPECT_EQ(readFile(source), "audio bytes");
}

// Intro has no dot and .hidden only a leading one, so both are stored without an extension. In
// song.v2/../evil the dot belongs to a folder, and evil has none.
INSTANTIATE_TEST_SUITE_P(Names, ImportNamingTest,
                         ::testing::Values(NamingCase{"Intro Take 2.WAV", ".wav"},  //
                                           NamingCase{"Intro", ""},                 //
                                           NamingCase{".hidden", ""},               //
                                           NamingCase{"live.take.Mp3", ".mp3"},     //
                                           // Only the name's last component counts: nothing leaves storage.
                                           NamingCase{"../../outside.mp3", ".mp3"},
                                           NamingCase{"song.v2/../evil", ""}));

TEST_F(LinkedAudioImportTest, EveryImportGetsItsOwnStoredFile) {
    const QString source = writeFile(folders.music() + "/a.mp3", "one");
    const PickedLinkedAudioFile picked(source.toStdString(), "a.mp3");

    const std::string first = runTask(importer.importPickedAudioFile(picked)).path();
    const std::string second = runTask(importer.importPickedAudioFile(picked)).path();

    EXPECT_NE(first, second);
    // The same source and name give two files, so an import neither reuses nor overwrites an
    // earlier copy.
    EXPECT_EQ(entriesOf(folders.storage()).size(), 2);
}

TEST_F(LinkedAudioImportTest, CreatesTheStorageFolderWithItsMissingParentsAndLogsTheCopy) {
    testing::FineLogging fineLogging;
    testing::LogCapture log;
    const QString source = writeFile(folders.music() + "/a.mp3", "one");
    // Only the Music folder has been made so far, so the copy has to create support as well as
    // linked_audio.
    ASSERT_FALSE(QFileInfo::exists(folders.support()));

    const std::string stored = runTask(storage.copyToStorage(source.toStdString(), "a.mp3"));

    EXPECT_TRUE(QFileInfo(QString::fromStdString(stored)).isFile());
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "FINE [LinkedAudioFileStorage] Copied linked audio to storage: " + stored});
}

TEST_F(LinkedAudioImportTest, AMissingPickedFileFailsAndStoresNothing) {
    const std::string missing = (folders.music() + "/gone.mp3").toStdString();

    try {
        runTask(importer.importPickedAudioFile(PickedLinkedAudioFile(missing, "gone.mp3")));
        FAIL() << "expected a state error";
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), "Picked audio file does not exist: " + missing);
    }
    EXPECT_FALSE(QFileInfo::exists(folders.storage()));
}

TEST_F(LinkedAudioImportTest, CopyingAMissingOrFolderSourceFailsAndStoresNothing) {
    QDir().mkpath(folders.music());
    // The second source exists but is a folder, and it gets the same message as the missing file.
    for (const QString &source : {folders.music() + "/gone.mp3", folders.music()}) {
        try {
            runTask(storage.copyToStorage(source.toStdString(), "gone.mp3"));
            FAIL() << "expected a state error";
        } catch (const StateError &error) {
            EXPECT_EQ(error.message(), "Source audio file does not exist: " + source.toStdString());
        }
    }
    // Creating the folder before checking the source would leave an empty storage folder behind
    // and fail here.
    EXPECT_FALSE(QFileInfo::exists(folders.storage()));
}

TEST_F(LinkedAudioImportTest, AStorageFolderThatCannotBeCreatedFailsTheImport) {
    const QString source = writeFile(folders.music() + "/a.mp3", "one");
    // A regular file takes the place of linked_audio, so the folder cannot be made although its
    // parent exists.
    writeFile(folders.storage(), "a file where the folder belongs");

    EXPECT_THROW(runTask(storage.copyToStorage(source.toStdString(), "a.mp3")), std::runtime_error);
    EXPECT_EQ(readFile(folders.storage()), "a file where the folder belongs");
}

}  // namespace
}  // namespace zentrik
