// The backing-track section joined to a song editor form: a picked WAV is
// imported into storage, attached and stored by the auto-save in a database
// file; a removed or replaced file is deleted only after the save without it.

#include "app/song_form_linked_audio.h"

#include "core/export/waveform_outline_loader.h"
#include "core/files/app_linked_audio_path_repair_service.h"
#include "core/files/copying_linked_audio_import_service.h"
#include "core/files/header_reading_audio_file_check.h"
#include "core/playback/system_mixer_client.h"
#include "core/playback/wave_file_encoder.h"

#include "songs_test_support.h"
#include "support/fake_audio_engine.h"
#include "support/fake_linked_audio_files.h"
#include "support/null_output_backend.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

// Joins a section controller to the form under test, with a fake picker and engine around the real
// file check, import service, path repair and waveform loader. Members are initialised in the
// order they are declared: the base class comes first with its folders and database, then the song
// is stored, then the services are built.
class SongFormLinkedAudioTest : public SongsFeatureTest {
protected:
    // A one-second stereo WAV outside the storage, as the user picks it.
    PickedLinkedAudioFile pickedWave(const QString &name) {
        // Two channels of 44100 frames make 88200 samples, which at 44100 frames a second play for
        // exactly 1000 ms. The duration and the offset clamp checked below rest on that length.
        const std::vector<float> samples(2 * 44100, 0.25f);
        const QString path =
            writeFile(folders.music() + "/" + name, WaveFileEncoder().encode(2, samples, 44100));
        return PickedLinkedAudioFile(path.toStdString(), name.toStdString());
    }

    // A second call for the same form gives the section already joined to it: the refusal test
    // attaches through attachWave() and then reads the new file through the reference it got
    // earlier. Tests also set picker.picked after calling this, so the section has to work with
    // the fixture's own picker.
    LinkedAudioSectionController &sectionOf(SongEditorForm &form) {
        return SongFormLinkedAudio::of(form,
                                       [this] {
                                           return LinkedAudioSectionServices{
                                               .picker = picker,
                                               .fileCheck = check,
                                               .importer = importer,
                                               .pathRepair = repair,
                                               .clipLoader = loader,
                                               .engine = engine,
                                               .songVolumePercent = [] { return std::int64_t{80}; }};
                                       })
            .section();
    }

    // The form's section with a picked WAV file attached.
    LinkedAudioSectionController &attachWave(SongEditorForm &form, const QString &name) {
        auto &section = sectionOf(form);
        picker.picked = pickedWave(name);
        runTask(section.attach());
        return section;
    }

    // Waits for the attached file's waveform, decoded off the UI thread.
    static void waitForWaveform(LinkedAudioSectionController &section) {
        // ASSERT_TRUE in a helper returns from the helper alone, so after a timeout the calling
        // test still goes on. The editor is tested first because it is null while the section has
        // no file.
        ASSERT_TRUE(QTest::qWaitFor([&] { return section.editor() && section.editor()->hasWaveform(); }));
    }

    const Song song = store(plainSong("song", at(1700000000), "Plain"));
    FakeLinkedAudioPicker picker;
    HeaderReadingAudioFileCheck check;
    CopyingLinkedAudioImportService importer{storage};
    AppLinkedAudioPathRepairService repair{folders.paths()};
    // The desktop's waveform loader, over a mixer that need not run.
    zt::async::SteadyClock clock;
    // The mixer uses the clock, the client uses the mixer and the outputs, and the loader uses the
    // client. This order builds each one before its user and destroys it after.
    zt::mixer::Mixer mixer{clock};
    NullOutputBackend outputs;
    SystemMixerClient mixerClient{mixer, outputs};
    WaveformOutlineLoader loader{mixerClient};
    FakeAudioEngine engine;
};

TEST_F(SongFormLinkedAudioTest, AnAttachedFileIsStoredWithItsDefaultsAndItsWaveformLoads) {
    auto form = openEditor(song);
    auto &section = sectionOf(*form);
    EXPECT_FALSE(section.hasFile());
    picker.picked = pickedWave("Backing.wav");
    runTask(section.attach());

    ASSERT_TRUE(section.hasFile());
    EXPECT_EQ(section.displayName(), "Backing.wav");
    waitForWaveform(section);
    EXPECT_EQ(section.editor()->qmlWaveform().durationMillis(), 1000);
    elapse(500ms);
    const auto linked = stored("song")->linkedAudio();
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->displayName(), "Backing.wav");
    EXPECT_EQ(linked->offsetMillis(), 0);
    EXPECT_EQ(linked->volumePercent(), 100);
    EXPECT_TRUE(linked->playInLiveMode());
    // The picked file lies in the music folder, so a path under storage shows that the song points
    // to the imported copy.
    EXPECT_TRUE(QString::fromStdString(linked->filePath()).startsWith(folders.storage()))
        << linked->filePath();
    EXPECT_TRUE(exists(linked->filePath()));
}

TEST_F(SongFormLinkedAudioTest, OffsetEditsReachTheStoredSongAndAnInvalidOffsetHoldsItBack) {
    auto form = openEditor(song);
    auto &section = attachWave(*form, "Backing.wav");
    waitForWaveform(section);
    elapse(500ms);

    section.editor()->setOffsetMilliseconds(950);
    // 950 + 100 would be 1050, past the end of the 1000 ms file, so the offset stops at 1000.
    section.editor()->adjustOffset(100);
    EXPECT_EQ(section.offsetMillis(), 1000) << "clamped to the file's length";
    elapse(500ms);
    EXPECT_EQ(stored("song")->linkedAudio()->offsetMillis(), 1000);

    // A cleared field holds back every auto-save until a number is typed.
    const std::size_t writes = songs.writes().size();
    section.editor()->typeOffset("");
    // The new title is valid by itself; the unchanged count of writes shows that the bad offset
    // blocks the save of the whole song, not just of its own field.
    form->setTitleText("Renamed");
    elapse(500ms);
    EXPECT_EQ(songs.writes().size(), writes);
    EXPECT_EQ(section.offsetError(), "Offset must be a number");
    // Unlike an empty text, "-5" is a number, so it is accepted and clamped to 0. That lifts the
    // block, and the next save carries both the offset and the title typed while it was held.
    section.editor()->typeOffset("-5");
    EXPECT_EQ(section.editor()->offsetText(), "0");
    elapse(500ms);
    EXPECT_EQ(stored("song")->title(), "Renamed");
    EXPECT_EQ(stored("song")->linkedAudio()->offsetMillis(), 0);
    EXPECT_EQ(section.offsetError(), "");
}

TEST_F(SongFormLinkedAudioTest, ARemovedFileIsDeletedOnlyAfterTheSaveWithoutIt) {
    auto form = openEditor(song);
    auto &section = attachWave(*form, "Backing.wav");
    elapse(500ms);
    // Read before the removal, because the stored song no longer names the file afterwards.
    const std::string path = stored("song")->linkedAudio()->filePath();

    section.remove();
    EXPECT_FALSE(section.hasFile());
    EXPECT_EQ(section.editor(), nullptr);
    EXPECT_TRUE(exists(path)) << "kept until the song without it is stored";
    // 499 ms and then 1 ms straddle the 500 ms delay of the auto-save: the file is still there
    // just before the save and gone once it has run.
    elapse(499ms);
    EXPECT_TRUE(exists(path));
    elapse(1ms);
    EXPECT_FALSE(stored("song")->linkedAudio());
    EXPECT_FALSE(exists(path));
}

TEST_F(SongFormLinkedAudioTest, ReplacingKeepsTheSettingsAndQueuesTheOldFile) {
    auto form = openEditor(song);
    auto &section = attachWave(*form, "First.wav");
    waitForWaveform(section);
    section.editor()->setOffsetMilliseconds(500);
    section.editor()->setPlayInLiveMode(false);
    elapse(500ms);
    const std::string first = stored("song")->linkedAudio()->filePath();

    // A cancelled pick changes nothing and queues nothing.
    picker.picked.reset();
    runTask(section.replace());
    EXPECT_EQ(section.displayName(), "First.wav");
    EXPECT_TRUE(form->pendingFileDeletions().paths().empty());

    picker.picked = pickedWave("Second.wav");
    runTask(section.replace());
    EXPECT_EQ(section.displayName(), "Second.wav");
    EXPECT_EQ(section.offsetMillis(), 500);
    EXPECT_FALSE(section.playInLiveMode());
    // Until the next save the stored song still names the first file, so deleting it now would
    // leave that record pointing at nothing.
    EXPECT_TRUE(exists(first));
    elapse(500ms);
    const auto linked = stored("song")->linkedAudio();
    EXPECT_EQ(linked->displayName(), "Second.wav");
    EXPECT_EQ(linked->offsetMillis(), 500);
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(exists(linked->filePath()));
}

TEST_F(SongFormLinkedAudioTest, AFileThatCannotBePlayedIsRefusedSayingWhyAndNothingIsStored) {
    auto form = openEditor(song);
    auto &section = sectionOf(*form);
    // The name ends in .wav but the content is plain text, so a check by extension alone would let
    // it through.
    const QString notes = writeFile(folders.music() + "/notes.wav", "Set list: intro, verse, chorus.");
    picker.picked = PickedLinkedAudioFile(notes.toStdString(), "notes.wav");
    runTask(section.attach());
    EXPECT_FALSE(section.hasFile());
    EXPECT_TRUE(
        section.pickError().startsWith("Format error: notes.wav cannot be played: Could not decode audio: "))
        << section.pickError().toStdString();
    // This has to be checked before attachWave() below, whose import copies a file into that
    // folder.
    EXPECT_FALSE(QFileInfo::exists(folders.storage())) << "nothing copied into storage";

    auto &attached = attachWave(*form, "Backing.wav");
    EXPECT_EQ(attached.pickError(), "") << "a file that plays clears the message";
    picker.picked = PickedLinkedAudioFile(notes.toStdString(), "notes.wav");
    runTask(section.replace());
    EXPECT_EQ(section.displayName(), "Backing.wav") << "a refused replacement keeps the file";
    EXPECT_TRUE(form->pendingFileDeletions().paths().empty());
    EXPECT_FALSE(section.pickError().isEmpty());
}

TEST_F(SongFormLinkedAudioTest, AFileGoneFromDiskShowsFileMissing) {
    // The song enters the database already linked to a path that does not exist, so the missing
    // file is found on opening the form and not through a pick.
    const Song restored = store(plainSong("restored", at(1700000000), "Restored")
                                    .copyWith({.linkedAudio = LinkedAudioFile({.filePath = "/gone/take.wav",
                                                                               .displayName = "take.wav",
                                                                               .offsetMillis = 0,
                                                                               .volumePercent = 100,
                                                                               .playInLiveMode = true})}));
    auto form = openEditor(restored);
    auto &section = sectionOf(*form);
    ASSERT_TRUE(section.hasFile());
    // The section still has its file, so the editor is used without a null test. The missing flag
    // may be set some time after the form opens, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.editor()->fileMissing(); }));
    EXPECT_EQ(section.editor()->errorText(), "File missing");
    EXPECT_FALSE(section.editor()->hasWaveform());
}

}  // namespace
}  // namespace zentrik::testing
