// The export controller over a fake engine: its states, the files it expects,
// cancelling, saving and the QML state.

#include "features/export/export_controller.h"

#include "async/unawaited.h"
#include "support/export_fakes.h"
#include "support/fake_export_engine.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/log_capture.h"
#include "support/recording_export_file_service.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::runTask;

// The tests run the real controller against a fake engine whose "progress" gate holds the work
// between steps, so each intermediate state can be looked at. A test usually holds the gate,
// starts an export that nobody awaits, releases step by step, and writes the expected files before
// the last release, because the controller looks for them once the engine's stream ends. A fixed
// clock and a counted suffix make the file names predictable. The results are read back from the
// controller's state, the engine's recorded requests and the files handed over for saving.
ExportContentOptions everything() {
    return ExportContentOptions({.includeClickTrack = true,
                                 .includeLinkedAudio = true,
                                 .includeAudioCues = true,
                                 .includeCountIn = true,
                                 .clickSoundSet = ClickSoundSet::drumKit,
                                 .metronomeVolumePercent = 80,
                                 .cueVolumePercent = 70});
}

class ExportControllerTest : public ::testing::Test {
protected:
    // Each name drawn raises the counter, so the first export of a test gets s1 and the second s2.
    // The time never moves, which leaves the suffix as the only difference between two exports of
    // the same title.
    ExportNaming naming() {
        return {.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); },
                .uniqueSuffix = [this] { return "s" + std::to_string(++suffixes); }};
    }

    // Starts an export that runs on its own; the test drives the engine.
    void start(ExportMp3Layout layout = ExportMp3Layout::singleFile, std::string title = "Intro: Take 2!") {
        // Awaiting here would never return while the gate is held, so the task is let go and
        // pending events are processed to bring it up to its first wait.
        zt::async::unawaited(controller.startExport(everything(), layout, SongExportSource{"song"}, title));
        QCoreApplication::processEvents();
    }
    std::string outputPath(std::size_t request = 0) const { return engine.requests().at(request).outputPath; }
    // The path of a split section beside the request's output path.
    std::string sectionPath(std::size_t number, std::size_t count) const {
        // Rebuilds the stem from the same time and the literal s1, so it fits only the first
        // export of a test. The title is written as the controller cleans it: "Intro: Take 2!"
        // loses its colon and exclamation mark. An export must have been requested first, since
        // the folder comes from the recorded request and at() throws without one.
        const QFileInfo output(QString::fromStdString(outputPath()));
        return ExportFileStem(output.path(), "Intro Take 2", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
                              "s1")
            .sectionPath(number, count);
    }
    void write(const std::string &path) { testing::writeFile(QString::fromStdString(path), "ID3 mp3"); }

    // Exports are expected in this folder although the controller is not handed its path.
    testing::ScratchTempDir temp;
    testing::FakeExportEngine engine;
    testing::RecordingExportFileService files;
    testing::InMemorySongRepository songs;
    testing::InMemorySetlistRepository setlists;
    ExportDurationEstimator estimator{songs, setlists};
    // Declared before the controller because the naming callback counts here; the controller comes
    // last so that everything it is built from exists before it and outlives it.
    int suffixes = 0;
    ExportController controller{engine, files, estimator, naming()};
};

TEST_F(ExportControllerTest, AnExportRunsToCompleteWithItsFileAndWarnings) {
    engine.setWarnings({"w1", "w2"});
    // Without the hold, start() would run the export to its end before any file could be written.
    engine.gate("progress").hold();
    start();
    ASSERT_EQ(engine.requests().size(), 1u);
    EXPECT_EQ(outputPath(),
              QDir(temp.path()).filePath("Intro Take 2_2024-03-05T14-07-09_s1.mp3").toStdString());
    EXPECT_EQ(engine.requests()[0].options, everything());
    // The request has reached the engine but no progress has come out yet, hence 0.0. The next two
    // releases bring 0.15 and 0.5, and the third ends the stream.
    EXPECT_EQ(controller.state(), ExportState(ExportRunning{0.0}));
    engine.gate("progress").release();
    EXPECT_EQ(controller.state(), ExportState(ExportRunning{0.15}));
    engine.gate("progress").release();
    EXPECT_EQ(controller.state(), ExportState(ExportRunning{0.5}));
    write(outputPath());
    engine.gate("progress").release();
    EXPECT_EQ(controller.state(), ExportState(ExportComplete{{outputPath()}, {"w1", "w2"}}));
}

TEST_F(ExportControllerTest, AMissingFileFailsWithTheEncoderText) {
    testing::LogCapture log;
    // The gate is open here, so start() alone carries the export to its end with no file on disk.
    start();
    EXPECT_EQ(
        controller.state(),
        ExportState(ExportFailed{"Export completed but the output file was not created. This may indicate an "
                                 "issue with the audio encoder."}));
    const auto messages = testing::messagesOf(log, "ExportController");
    // The path goes to the log only; the message in the state leaves it out.
    EXPECT_EQ(messages.back(), "Export stream completed but output files are missing: " + outputPath());
}

TEST_F(ExportControllerTest, AnEngineErrorWinsOverFilesAlreadyWritten) {
    engine.gate("progress").hold();
    start(ExportMp3Layout::cutOnManual);
    engine.gate("progress").release();
    // One section of two is on disk when the engine fails, and that must not turn the result into
    // a completed export.
    write(sectionPath(1, 2));
    engine.gate("progress").fail(StateError("Encoder failed: boom"));
    EXPECT_EQ(controller.state(), ExportState(ExportFailed{errorText(StateError("Encoder failed: boom"))}));
}

TEST_F(ExportControllerTest, TwelveSectionsComeOutInOrder) {
    engine.gate("progress").hold();
    start(ExportMp3Layout::cutOnManual);
    // Written from last to first so that creation order cannot give the right answer by luck.
    // Going past nine matters too: unpadded numbers sorted as text would put 10 before 2.
    for (std::size_t n = 12; n >= 1; --n) write(sectionPath(n, 12));
    // Leftovers of another export of the same title and second.
    testing::writeFile(QDir(temp.path()).filePath("Intro Take 2_2024-03-05T14-07-09_s0_part13.mp3"), "x");
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    const auto *complete = std::get_if<ExportComplete>(&controller.state());
    ASSERT_NE(complete, nullptr);
    ASSERT_EQ(complete->filePaths.size(), 12u);
    for (std::size_t n = 1; n <= 12; ++n) EXPECT_EQ(complete->filePaths[n - 1], sectionPath(n, 12));
}

TEST_F(ExportControllerTest, ASplitExportOfOneSectionIsFoundAtThePlainPath) {
    engine.gate("progress").hold();
    start(ExportMp3Layout::cutOnManual);
    // With a single section the file carries no part number, even though the layout asks for a
    // split.
    write(outputPath());
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    EXPECT_EQ(controller.state(), ExportState(ExportComplete{{outputPath()}, {}}));
}

TEST_F(ExportControllerTest, ACancelledExportStopsItsWorkAndReportsNothingMore) {
    engine.gate("progress").hold();
    start();
    engine.gate("progress").release();
    // The state turns idle at once, while the engine's work is still held at the gate.
    controller.cancelExport();
    EXPECT_EQ(controller.state(), ExportState(ExportIdle{}));
    EXPECT_TRUE(engine.requests()[0].cancellation.isCancelled());
    // With its file present, a cancelled run that was still being followed would end as complete,
    // so staying idle proves that it is ignored.
    write(outputPath());
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.state(), ExportState(ExportIdle{}));
    // Only the progress released before the cancel was yielded; the later releases let the work
    // stop without yielding more.
    EXPECT_EQ(engine.yieldedCount(), 1);
}

TEST_F(ExportControllerTest, ANewStartWaitsForTheCancelledWorkToStop) {
    engine.gate("progress").hold();
    start();
    // Starting again cancels the running export by itself, with no call to cancelExport().
    start(ExportMp3Layout::singleFile, "Second");
    // The first export's work still holds: the second has not begun.
    EXPECT_TRUE(engine.requests()[0].cancellation.isCancelled());
    EXPECT_EQ(engine.requests().size(), 1u);
    // Lets the first run notice its cancellation and end; the waiting start then goes on and makes
    // the second request.
    engine.gate("progress").release();
    QCoreApplication::processEvents();
    ASSERT_EQ(engine.requests().size(), 2u);
    EXPECT_EQ(QFileInfo(QString::fromStdString(outputPath(1))).fileName().toStdString(),
              "Second_2024-03-05T14-07-09_s2.mp3");
    EXPECT_EQ(controller.state(), ExportState(ExportRunning{0.0}));
    engine.gate("progress").proceed();
    write(outputPath(1));
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    EXPECT_EQ(controller.state(), ExportState(ExportComplete{{outputPath(1)}, {}}));
}

TEST_F(ExportControllerTest, SavingHandsEachFileOverInOrder) {
    // With no completed export there is nothing to hand over, and the call simply returns.
    runTask(controller.saveExportedFiles());
    EXPECT_TRUE(files.saved.empty());

    engine.gate("progress").hold();
    start(ExportMp3Layout::cutOnManual);
    write(sectionPath(1, 2));
    write(sectionPath(2, 2));
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    runTask(controller.saveExportedFiles());
    ASSERT_EQ(files.saved.size(), 2u);
    // Each file is handed over as its full path together with its bare file name.
    EXPECT_EQ(files.saved[0],
              std::pair(sectionPath(1, 2),
                        QFileInfo(QString::fromStdString(sectionPath(1, 2))).fileName().toStdString()));
    EXPECT_EQ(files.saved[1].first, sectionPath(2, 2));
    EXPECT_TRUE(std::holds_alternative<ExportComplete>(controller.state()));

    QFile::remove(QString::fromStdString(sectionPath(2, 2)));
    runTask(controller.saveExportedFiles());
    // The count goes from 2 to 3 because the first section is saved again before the second is
    // found missing.
    EXPECT_EQ(files.saved.size(), 3u);
    EXPECT_EQ(controller.state(), ExportState(ExportFailed{"Export file not found at " + sectionPath(2, 2)}));
}

TEST_F(ExportControllerTest, ASaveFailurePassesToTheCaller) {
    engine.gate("progress").hold();
    start();
    write(outputPath());
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    ASSERT_TRUE(std::holds_alternative<ExportComplete>(controller.state()));
    files.gates.gate("save").failWith(StateError("Copy failed"));
    EXPECT_THROW(runTask(controller.saveExportedFiles()), StateError);
    // The exception reaches the caller while the state stays complete and still names the file.
    EXPECT_TRUE(std::holds_alternative<ExportComplete>(controller.state()));
}

TEST_F(ExportControllerTest, TheQmlStateReadsEachVariant) {
    EXPECT_EQ(QmlExportState(ExportIdle{}).kind(), "idle");
    const QmlExportState running(ExportRunning{0.999});
    EXPECT_EQ(running.kind(), "running");
    // 0.999 is 99.9 percent and is cut to 99, so 100 is not shown before the work is done.
    EXPECT_EQ(running.progressPercent(), 99);
    const QmlExportState complete(ExportComplete{{"/a.mp3", "/b.mp3"}, {"careful"}});
    EXPECT_EQ(complete.fileCount(), 2);
    EXPECT_EQ(complete.warnings(), QStringList{"careful"});
    EXPECT_EQ(QmlExportState(ExportFailed{"bad"}).message(), "bad");
}

TEST_F(ExportControllerTest, DurationTextsCutToWholeSeconds) {
    using std::chrono::microseconds;
    EXPECT_EQ(exportDurationText(microseconds(59'900'000)), "Duration: 0m 59s");
    // Minutes do not roll over into hours: 3600 seconds read as 60m 0s.
    EXPECT_EQ(exportDurationText(microseconds(3'600'000'000)), "Duration: 60m 0s");
    EXPECT_EQ(exportDurationText(microseconds(185'000'000)), "Duration: 3m 5s");
}

}  // namespace
}  // namespace zentrik

namespace zentrik {
namespace {

// What the sheet reads goes through the script engine's view of the real
// controller.
TEST_F(ExportControllerTest, ScriptsReadTheStateOfTheRealController) {
    QJSEngine script;
    // The controller is a member of the fixture. Without this, the script engine would take
    // ownership of a parentless object and could delete it during garbage collection.
    QJSEngine::setObjectOwnership(&controller, QJSEngine::CppOwnership);
    script.globalObject().setProperty("controller", script.newQObject(&controller));
    // The expression is evaluated anew on each call, so it sees the current state. Results come
    // back as text, which is why the percentage is compared with "15".
    const auto read = [&](const QString &expression) { return script.evaluate(expression).toString(); };
    EXPECT_EQ(read("controller.state.kind"), "idle");
    engine.gate("progress").hold();
    start();
    engine.gate("progress").release();
    EXPECT_EQ(read("controller.state.kind"), "running");
    EXPECT_EQ(read("controller.state.progressPercent"), "15");
    controller.cancelExport();
    EXPECT_EQ(read("controller.state.kind"), "idle");
    // The cancelled run ends once the engine's held progress goes on.
    while (engine.gate("progress").heldCount() > 0) engine.gate("progress").release();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace zentrik
