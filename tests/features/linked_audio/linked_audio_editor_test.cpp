// The inline backing-track editor over fakes: waveform loading with stale
// results dropped, the offset clamps, and the preview.

#include "features/linked_audio/linked_audio_editor.h"

#include "support/export_fakes.h"
#include "support/fake_audio_engine.h"
#include "support/log_capture.h"
#include "support/operation_gate.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>

namespace zentrik {
namespace {

// Clips by path; gate("loadClip") holds or fails the loads.
class GatedClipLoader final : public LinkedAudioClipLoader {
public:
    // The clip is looked up only after the gate opens, so a test can hold several loads and choose
    // the order in which they finish. A path without a clip makes at() throw, which reaches the
    // editor as a failed load. The returned clip is a copy, leaving the map's own for later loads.
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override {
        const std::string path = file.filePath();
        co_await gates.gate("loadClip").enter();
        co_return ExportAudioClip(clips.at(path));
    }

    // Mutable because loadClip is const, yet entering a gate changes it.
    mutable testing::OperationGates gates;
    std::map<std::string, ExportAudioClip> clips;
};

// A mono clip of `millis` at 1 kHz.
ExportAudioClip clipOf(std::int64_t millis) {
    // At 1 kHz one mono sample is one millisecond, so the number of samples is also the expected
    // duration.
    return {std::vector<float>(static_cast<std::size_t>(millis), 0.5f), 1000, 1};
}

LinkedAudioFile track(std::string path, std::int64_t offsetMillis = 0) {
    return LinkedAudioFile({.filePath = std::move(path),
                            .displayName = "Track.wav",
                            .offsetMillis = offsetMillis,
                            .volumePercent = 100,
                            .playInLiveMode = true});
}

class LinkedAudioEditorTest : public ::testing::Test {
protected:
    // The connection is made before any record is shown, so `reported` also holds the corrections
    // the editor makes by itself while loading.
    LinkedAudioEditorTest() {
        loader.clips.insert_or_assign("/a.wav", clipOf(3000));
        loader.clips.insert_or_assign("/b.wav", clipOf(2000));
        QObject::connect(&editor, &LinkedAudioEditor::recordChanged,
                         [this](const LinkedAudioFile &record) { reported.push_back(record); });
    }

    // The editor is built from the fakes above it, so they have to be declared first; they then
    // also outlive it.
    testing::UnchangedPathRepair repair;
    GatedClipLoader loader;
    testing::FakeAudioEngine engine;
    // Read through the callback given to the editor, as a percentage: 60 reaches the engine as
    // 0.6.
    std::int64_t songVolume = 60;
    LinkedAudioEditor editor{repair, loader, engine, [this] { return songVolume; }};
    std::vector<LinkedAudioFile> reported;
};

// The stored 5000 ms lie beyond the 3000 ms clip, so loading corrects the field and reports the
// record once. No event loop runs here: with open gates the load has finished when showRecord
// returns.
TEST_F(LinkedAudioEditorTest, TheWaveformLoadsAndClampsTheOffsetToTheFile) {
    editor.showRecord(track("/a.wav", 5000));
    ASSERT_TRUE(editor.state().waveform);
    EXPECT_EQ(editor.state().waveform->durationMillis(), 3000);
    EXPECT_FALSE(editor.state().loading);
    EXPECT_EQ(editor.state().offsetText, "3000");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].offsetMillis(), 3000);
    EXPECT_EQ(engine.operations(), (std::vector<std::string>{"initialize", "preloadLinkedAudio"}));
}

// Both loads wait at the gate together. The clips differ in length, so a final 3000 ms would mean
// that the late answer for the first file had replaced the waveform of the second.
TEST_F(LinkedAudioEditorTest, AWaveformOfAFileNoLongerShownIsDropped) {
    loader.gates.gate("loadClip").hold();
    editor.showRecord(track("/a.wav"));
    editor.showRecord(track("/b.wav"));
    EXPECT_TRUE(editor.state().loading);
    // The newer file answers first, then the stale one.
    loader.gates.gate("loadClip").releaseNewest();
    loader.gates.gate("loadClip").release();
    ASSERT_TRUE(editor.state().waveform);
    EXPECT_EQ(editor.state().waveform->durationMillis(), 2000);
}

TEST_F(LinkedAudioEditorTest, AnUnmeasurableClipShowsTheWaveformError) {
    testing::LogCapture log;
    // Zero channels give the clip no duration. The load itself succeeds, and it is the building of
    // the waveform that fails.
    loader.clips.insert_or_assign("/a.wav", ExportAudioClip({0.5f, 0.5f}, 44100, 0));
    editor.showRecord(track("/a.wav"));
    EXPECT_EQ(editor.state().error, "Could not load waveform.");
    EXPECT_FALSE(editor.state().waveform);
    EXPECT_FALSE(editor.state().loading);
    EXPECT_EQ(testing::messagesOf(log, "_InlineLinkedAudioEditorState"),
              std::vector<std::string>{"Failed to load linked audio waveform."});
}

// Without a waveform the upper limit is 999999, so 999950 + 100 stops there. After the release the
// limit is the clip's length, and 2950 + 100 gives 3000.
TEST_F(LinkedAudioEditorTest, TheOffsetClampsToTheLoadedRange) {
    loader.gates.gate("loadClip").hold();
    editor.showRecord(track("/a.wav", 999950));
    editor.adjustOffset(100);
    EXPECT_EQ(editor.state().offsetText, "999999");
    loader.gates.gate("loadClip").release();
    editor.setOffsetMilliseconds(2950);
    editor.adjustOffset(100);
    EXPECT_EQ(editor.state().offsetText, "3000");
    editor.typeOffset("-5");
    EXPECT_EQ(editor.state().offsetText, "0");
    EXPECT_EQ(reported.back().offsetMillis(), 0);
    // An emptied field is a state of editing, not an offset: the text stays empty and no record is
    // reported, so the last reported offset remains 0.
    const auto reports = reported.size();
    editor.typeOffset("");
    EXPECT_EQ(editor.state().offsetText, "");
    EXPECT_EQ(reported.size(), reports);
}

TEST_F(LinkedAudioEditorTest, APreviewPlaysFromTheFieldAtTheSongVolume) {
    editor.showRecord(track("/a.wav", 1000));
    // Drops the calls made while loading, so that the comparison below sees the preview's calls
    // alone.
    engine.clearCalls();
    testing::runTask(editor.togglePreview());
    EXPECT_TRUE(editor.state().previewing);
    // Whatever is playing is stopped before the preview starts. The offset goes to the engine in
    // microseconds, so 1000 ms arrives as 1000000.
    EXPECT_EQ(engine.calls(), (std::vector<testing::AudioEngineCall>{
                                  {"stop", {}}, {"playLinkedAudio", {"/a.wav", "1000000", "0.6"}}}));
    testing::runTask(editor.togglePreview());
    EXPECT_FALSE(editor.state().previewing);
    EXPECT_EQ(engine.operations().back(), "stop");
}

// The offset equals the clip's length, which leaves 3000 - 3000 = 0 ms to play, so the preview
// must not stay switched on.
TEST_F(LinkedAudioEditorTest, APreviewFromTheEndEndsAtOnce) {
    editor.showRecord(track("/a.wav", 3000));
    testing::runTask(editor.togglePreview());
    EXPECT_FALSE(editor.state().previewing);
}

TEST_F(LinkedAudioEditorTest, AFailedPreviewIsReported) {
    QString message;
    QObject::connect(&editor, &LinkedAudioEditor::previewFailed,
                     [&](const QString &text) { message = text; });
    editor.showRecord(track("/a.wav"));
    // The failure is set after loading, so only the start of playback meets it. togglePreview
    // itself completes normally: the error comes out through the signal, and the preview state is
    // reset.
    engine.gate("playLinkedAudio").failWith(StateError("no device"));
    testing::runTask(editor.togglePreview());
    EXPECT_FALSE(editor.state().previewing);
    EXPECT_EQ(message, "Could not preview linked audio: Bad state: no device");
}

}  // namespace
}  // namespace zentrik
