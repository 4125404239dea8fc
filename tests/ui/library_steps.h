#pragma once

// What a musician does in the songs, setlists and settings sections, step by
// step through the window; each step waits for the window to show its
// outcome and answers false (with the driver's `lastError()`) when it does not.

#include "ui/program_driver.h"

namespace zentrik::testing {

// The rail's sections.
bool openSection(ProgramDriver &program, int branch, const QString &page);
bool openSongs(ProgramDriver &program);
bool openSetlists(ProgramDriver &program);
bool openSettings(ProgramDriver &program);
// The metronome section with its presets shown.
bool openPresets(ProgramDriver &program);

bool createSong(ProgramDriver &program, const QString &title);
bool deleteSong(ProgramDriver &program, const QString &title);
// Opens the song in the editor pane.
bool openSong(ProgramDriver &program, const QString &title);

// In the open song's editor: types over the end bar and the tempo, and waits
// until the songs list shows the saved tempo.
bool setSongLengthAndTempo(ProgramDriver &program, const QString &title, int endBar, int bpm);

// In the open song's editor, through its dialogs: a tempo change of 4/4 at
// `bar`; a loop over `start`..`end` played `repeats` more times whose pass
// `endingPass` ends on an alternative ending of one bar (its default); an event
// at `bar` whose voice cue says `text`, sounding on its bar; the backing
// track picked from the Documents folder (imported by the program).
bool addTempoChange(ProgramDriver &program, int bar, int bpm);
bool addLoopWithEnding(ProgramDriver &program, int start, int end, int repeats, int endingPass);
bool addVoiceEvent(ProgramDriver &program, int bar, const QString &text);
bool attachBackingTrack(ProgramDriver &program, const QString &fileName);

bool createSetlist(ProgramDriver &program, const QString &title);
bool deleteSetlist(ProgramDriver &program, const QString &title);
bool addSongToSetlist(ProgramDriver &program, const QString &setlist, const QString &song);
bool openSetlist(ProgramDriver &program, const QString &title);
// In the open setlist's editor, adds a step before the item at `index` (from 0).
bool addCountInStep(ProgramDriver &program, int index, int bars);
bool addPauseStep(ProgramDriver &program, int index, int seconds);

// Saves the metronome's settings as a preset.
bool createPreset(ProgramDriver &program, const QString &name);
bool deletePreset(ProgramDriver &program, const QString &name);

// The rail's Play: the live view of what the section shows, its header
// naming `kind` ("METRONOME", "SONG", "SETLIST").
bool openLiveView(ProgramDriver &program, const QString &kind);

// The path of the song's tile in the list and of the setlist's row.
QString songTile(const QString &title);
QString setlistRow(const QString &title);
QString presetTile(const QString &name);

}  // namespace zentrik::testing
