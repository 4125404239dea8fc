/*
 * Builds a dialog controller on request from fixed sample data, either for adding (an empty
 * optional goes to the model) or for editing (a ready-made record goes in). The tempo change and
 * beat pattern dialogs need only their models, while the song event and loop dialogs also get the
 * fake engine, picker and importer held here. Controllers are created without a parent, so by Qt's
 * rules for invokable methods the QML engine owns the returned object.
 */
#pragma once

// Opens the song editor's dialogs over fakes, as the song editor would, for a
// song of 8 bars in 4/4 at 120 BPM: for the Qt Quick tests and the
// screenshots (QML singleton DialogTestBench of Zentrik.SongDialogsTestBench).

#include "core/timing/song_fixtures.h"
#include "features/song_dialogs/beat_pattern_dialog_controller.h"
#include "features/song_dialogs/loop_dialog_controller.h"
#include "features/song_dialogs/song_event_dialog_controller.h"
#include "features/song_dialogs/tempo_change_dialog_controller.h"
#include "support/fake_audio_engine.h"
#include "support/fake_linked_audio_files.h"
#include "support/run_task.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace zentrik {

class DialogTestBench : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    DialogTestBench();

    Q_INVOKABLE QObject *tempoChange(bool editing) {
        auto edited = editing ? std::optional(SongTempoChange({"t", 3, 90, 3, 4})) : std::nullopt;
        return new TempoChangeDialogController(TempoChangeDialogModel(edited, {120, 4, 4}, 8));
    }
    Q_INVOKABLE QObject *beatPattern(bool editing) {
        // The stored pattern has two accents although the meter function answers 4, and opening it
        // for editing keeps those two.
        auto edited =
            editing ? std::optional(SongBarBeatPattern(
                          {"p", 2, {AccentLevel::high, AccentLevel::mute}, Subdivision::two, std::nullopt}))
                    : std::nullopt;
        return new BeatPatternDialogController(
            BeatPatternDialogModel(edited, 8, [](std::int64_t) { return 4; }));
    }
    Q_INVOKABLE QObject *songEvent(bool editing) {
        // The cue names the voice "alex", the identifier the constructor gives the fake engine, so
        // the edited event refers to a voice that exists.
        auto edited = editing ? std::optional(SongEvent({"e", 4, "Chorus",
                                                         AudioCue({.type = AudioCueType::voice,
                                                                   .voiceText = "Chorus",
                                                                   .voiceIdentifier = "alex",
                                                                   .volumePercent = 100}),
                                                         1}))
                              : std::nullopt;
        return new SongEventDialogController(SongEventDialogModel(edited, 8),
                                             {engine, picker, importer, 0.8});
    }

    Q_INVOKABLE QObject *loop(bool editing) {
        const Song song = testing::plainSong(8, 120);
        // The ending belongs to pass 2, the last pass of a loop with repeat count 1; one for pass
        // 3 would be dropped. Its change and event sit on bars 1 and 2, inside its length of 2.
        const SongLoopAlternativeEnding ending({"a",
                                                2,
                                                2,
                                                {SongTempoChange({"t", 1, 140, 4, 4})},
                                                {SongEvent({"e", 2, "Out", std::nullopt, 0})},
                                                {}});
        auto edited = editing ? std::optional(SongLoop({"l", 2, 4, 1, {ending}})) : std::nullopt;
        return new LoopDialogController(LoopDialogModel(song, edited, 8), {engine, picker, importer, 0.8});
    }

private:
    testing::FakeAudioEngine engine;
    testing::FakeLinkedAudioPicker picker;
    testing::FakeLinkedAudioImportService importer;
};

}  // namespace zentrik
