/*
 * Scripts the program's editing tasks as chains of ProgramDriver calls joined by &&, so the first
 * call that fails ends the chain and the rest is not attempted. A chain closes by waiting for a
 * visible outcome, which lets the next one start from a settled window. Create, open and delete
 * steps find their items through the same path helpers, presetTile(), songTile() and setlistRow().
 * The steps build on each other: open the section first, then the song or setlist, then edit it.
 */
#include "ui/library_steps.h"

namespace zentrik::testing {

using namespace std::chrono_literals;

// The branch number completes the rail item's name, so 2 clicks "destination2". `page` can be any
// item whose appearance proves that the section is up, not just a page.
bool openSection(ProgramDriver &program, int branch, const QString &page) {
    return program.click(QStringLiteral("destination%1").arg(branch)) && program.waitShown(page);
}

// Waits for the button that createSong() clicks first, so the two can follow each other directly.
bool openSongs(ProgramDriver &program) {
    return openSection(program, 1, QStringLiteral("songsNewSongButton"));
}

// Waits on the same path that createSetlist() clicks.
bool openSetlists(ProgramDriver &program) {
    return openSection(program, 2, QStringLiteral("desktopSetlistsPage/newSetlistButton"));
}

bool openSettings(ProgramDriver &program) {
    return openSection(program, 3, QStringLiteral("settingsScreen"));
}

// The header is clicked only if the save button is not visible yet, so calling this with the
// presets already unfolded leaves them so.
bool openPresets(ProgramDriver &program) {
    if (!openSection(program, 0, QStringLiteral("presetsHeader"))) return false;
    return program.find(QStringLiteral("save-preset-button")).visible ||
           (program.click(QStringLiteral("presetsHeader")) &&
            program.waitShown(QStringLiteral("save-preset-button")));
}

// Needs openPresets() first, for the save button. Use a name not yet taken: an older tile with the
// same title would satisfy the last wait.
bool createPreset(ProgramDriver &program, const QString &name) {
    return program.click(QStringLiteral("save-preset-button")) &&
           program.fill(QStringLiteral("preset-name-dialog/preset-name-field"), name) &&
           program.click(QStringLiteral("preset-name-dialog/preset-name-confirm")) &&
           program.waitGone(QStringLiteral("preset-name-dialog")) && program.waitShown(presetTile(name));
}

// The menu button is sought inside the named tile, while the menu entry and the dialog have paths
// of their own. The tile's disappearance is the proof, so a second preset of that name would make
// the step fail.
bool deletePreset(ProgramDriver &program, const QString &name) {
    return program.click(presetTile(name) + QStringLiteral("/preset-menu-button")) &&
           program.click(QStringLiteral("preset-menu-delete")) &&
           program.click(QStringLiteral("preset-delete-dialog/preset-delete-confirm")) &&
           program.waitGone(presetTile(name));
}

// The header text is checked before the button, so a live view of another kind fails here: "SONG"
// waits for "LIVE – SONG", with an en dash that must match the program's.
bool openLiveView(ProgramDriver &program, const QString &kind) {
    return program.click(QStringLiteral("playButton")) &&
           program.waitText(QStringLiteral("livePage/liveContextHeader"), QStringLiteral("LIVE – ") + kind) &&
           program.waitShown(QStringLiteral("livePage/livePlayStopButton"));
}

// Joins two conditions on one item with "&", its object name and its title: "Rock" gives
// "preset-tile-*&title=Rock".
QString presetTile(const QString &name) {
    return QStringLiteral("preset-tile-*&title=") + name;
}

// Starting at the list keeps the same title elsewhere in the window from matching. Callers append
// to the path to reach parts of the tile, as deleteSong() does with "/tileMenuButton".
QString songTile(const QString &title) {
    return QStringLiteral("songsList/title=") + title;
}

QString setlistRow(const QString &title) {
    return QStringLiteral("setlistsList/title=") + title;
}

// Needs the songs section open. The dialog must be gone before the tile is looked for, so the new
// song is seen in the list with nothing over it. The title should be new, as an existing tile
// would also satisfy the wait.
bool createSong(ProgramDriver &program, const QString &title) {
    return program.click(QStringLiteral("songsNewSongButton")) &&
           program.fill(QStringLiteral("songNameDialog/songNameField"), title) &&
           program.click(QStringLiteral("songNameDialog/songNameSaveButton")) &&
           program.waitGone(QStringLiteral("songNameDialog")) && program.waitShown(songTile(title));
}

// Works from the songs list, through the tile's own menu; the song need not be open in the editor.
bool deleteSong(ProgramDriver &program, const QString &title) {
    return program.click(songTile(title) + QStringLiteral("/tileMenuButton")) &&
           program.click(QStringLiteral("tileMenu-Delete")) &&
           program.click(QStringLiteral("deleteSongDialog/deleteSongConfirmButton")) &&
           program.waitGone(songTile(title));
}

bool openSong(ProgramDriver &program, const QString &title) {
    return program.click(songTile(title)) && program.waitShown(QStringLiteral("songEditorScrollView"));
}

// Opens the song itself, so the caller needs only the songs section. No save button is involved:
// the tempo is the last edit, and its arrival in the tile's subtitle ends the wait. A tempo of 132
// waits for "132 BPM · 4/4", so the song must be in 4/4.
bool setSongLengthAndTempo(ProgramDriver &program, const QString &title, int endBar, int bpm) {
    return openSong(program, title) &&
           program.fill(QStringLiteral("songEditorEndBarField"), QString::number(endBar)) &&
           program.fill(QStringLiteral("songEditorBpmField"), QString::number(bpm)) &&
           program.waitProperty(songTile(title), QStringLiteral("subtitle"),
                                QStringLiteral("%1 BPM · 4/4").arg(bpm));
}

// The save button's disappearance stands for the closed dialog. The bar number then names the new
// tile: bar 5 at 90 BPM waits for "tempoMapSegmentTile-5" with the subtitle "90 BPM · 4/4".
bool addTempoChange(ProgramDriver &program, int bar, int bpm) {
    return program.click(QStringLiteral("songEditorAddTempoChangeButton")) &&
           program.fill(QStringLiteral("tempoChangeBarIndexField"), QString::number(bar)) &&
           program.fill(QStringLiteral("tempoChangeBpmField"), QString::number(bpm)) &&
           program.click(QStringLiteral("tempoChangeSaveButton")) &&
           program.waitGone(QStringLiteral("tempoChangeSaveButton")) &&
           program.waitProperty(QStringLiteral("tempoMapSegmentTile-%1").arg(bar), QStringLiteral("subtitle"),
                                QStringLiteral("%1 BPM · 4/4").arg(bpm));
}

// `endingPass` is the number in the names of the toggle and its length field: 2 clicks
// "songLoopAlternativeEndingToggle-2". Waiting for the length to read "1" makes sure the ending
// has been switched on, with its default, before the loop is saved.
bool addLoopWithEnding(ProgramDriver &program, int start, int end, int repeats, int endingPass) {
    const QString endingLength = QStringLiteral("songLoopAlternativeEndingLength-%1").arg(endingPass);
    return program.click(QStringLiteral("songEditorAddLoopButton")) &&
           program.fill(QStringLiteral("songLoopStartBarField"), QString::number(start)) &&
           program.fill(QStringLiteral("songLoopEndBarField"), QString::number(end)) &&
           program.fill(QStringLiteral("songLoopRepeatCountField"), QString::number(repeats)) &&
           program.click(QStringLiteral("songLoopAlternativeEndingToggle-%1").arg(endingPass)) &&
           program.waitText(endingLength, QStringLiteral("1")) &&
           program.click(QStringLiteral("songLoopSaveButton")) &&
           program.waitGone(QStringLiteral("songLoopSaveButton")) &&
           program.waitShown(QStringLiteral("songLoopTile-*"));
}

// The text serves as both the event's label and the spoken words. The cue type is chosen before
// the voice text is filled, and the dropdown must have closed so that it no longer covers the
// dialog's fields. Zero bars before puts the cue on the event's own bar.
bool addVoiceEvent(ProgramDriver &program, int bar, const QString &text) {
    return program.click(QStringLiteral("songEditorAddSongEventButton")) &&
           program.fill(QStringLiteral("songEventBarIndexField"), QString::number(bar)) &&
           program.fill(QStringLiteral("songEventLabelField"), text) &&
           program.click(QStringLiteral("songEventAudioCueTypeField")) &&
           program.click(QStringLiteral("dropdownSheet/text=Voice")) &&
           program.waitGone(QStringLiteral("dropdownSheet")) &&
           program.fill(QStringLiteral("songEventBarsBeforeField"), QStringLiteral("0")) &&
           program.fill(QStringLiteral("songEventVoiceTextField"), text) &&
           program.click(QStringLiteral("songEventSaveButton")) &&
           program.waitGone(QStringLiteral("songEventSaveButton")) &&
           program.waitShown(QStringLiteral("songEventTile-*"));
}

// Needs an open song, and `fileName` exactly as the file dialog lists it. The wait gets 60 s of
// its own because the import has to finish before the name shows.
bool attachBackingTrack(ProgramDriver &program, const QString &fileName) {
    return program.click(QStringLiteral("songEditorAttachLinkedAudioButton")) &&
           program.click(QStringLiteral("fileDialogListView/text=") + fileName) &&
           program.click(QStringLiteral("text=Open")) &&
           program.waitShown(QStringLiteral("songLinkedAudioDisplayNameText"), 60s);
}

// Needs openSetlists() first; as with songs, a title already in the list would satisfy the last
// wait.
bool createSetlist(ProgramDriver &program, const QString &title) {
    return program.click(QStringLiteral("desktopSetlistsPage/newSetlistButton")) &&
           program.fill(QStringLiteral("setlistNameDialog/setlistNameField"), title) &&
           program.click(QStringLiteral("setlistNameDialog/setlistNameSaveButton")) &&
           program.waitGone(QStringLiteral("setlistNameDialog")) && program.waitShown(setlistRow(title));
}

// The menu button's name ends in a varying part, hence the wildcard; the row in front of it
// decides which setlist is meant.
bool deleteSetlist(ProgramDriver &program, const QString &title) {
    return program.click(setlistRow(title) + QStringLiteral("/setlistMenuButton-*")) &&
           program.click(QStringLiteral("setlistMenu-delete")) &&
           program.click(QStringLiteral("deleteSetlistDialog/deleteSetlistConfirmButton")) &&
           program.waitGone(setlistRow(title));
}

// Starts from the setlist's row menu, so the setlist need not be open. The song must already exist
// to be offered in the browser, and the closing of that dialog is taken as the outcome.
bool addSongToSetlist(ProgramDriver &program, const QString &setlist, const QString &song) {
    return program.click(setlistRow(setlist) + QStringLiteral("/setlistMenuButton-*")) &&
           program.click(QStringLiteral("setlistMenu-addSong")) &&
           program.click(QStringLiteral("songBrowserDialog/title=") + song) &&
           program.waitGone(QStringLiteral("songBrowserDialog"));
}

bool openSetlist(ProgramDriver &program, const QString &title) {
    return program.click(setlistRow(title)) && program.waitShown(QStringLiteral("setlistEditorScreen"));
}

namespace {

// Opens the step dialog of the item and chooses the step's type.
bool openStepDialog(ProgramDriver &program, int index, const QString &typeLabel) {
    // The index picks among the matching items, from 0: 1 gives "setlistItem-*[1]". `typeLabel`
    // must equal the dropdown's text, and the sheet must be gone before the caller fills the
    // fields of that type.
    return program.click(QStringLiteral("setlistItemsList/setlistItem-*[%1]/addStepButton").arg(index)) &&
           program.click(QStringLiteral("transitionStepDialog/stepTypeDropdown")) &&
           program.click(QStringLiteral("dropdownSheet/text=") + typeLabel) &&
           program.waitGone(QStringLiteral("dropdownSheet"));
}

// Completes what openStepDialog() began and must get the same index, since it looks for the step
// under that item.
bool saveStep(ProgramDriver &program, int index) {
    return program.click(QStringLiteral("transitionStepDialog/stepSaveButton")) &&
           program.waitGone(QStringLiteral("transitionStepDialog")) &&
           program.waitShown(
               QStringLiteral("setlistItemsList/setlistItem-*[%1]/transitionStep-*").arg(index));
}

}  // namespace

// The type is chosen first because the bars field belongs to the count-in; saveStep() then closes
// the dialog.
bool addCountInStep(ProgramDriver &program, int index, int bars) {
    return openStepDialog(program, index, QStringLiteral("Count-in bars")) &&
           program.fill(QStringLiteral("transitionStepDialog/countInBarsField"), QString::number(bars)) &&
           saveStep(program, index);
}

// Minutes are set to 0 explicitly, so the pause lasts `seconds` whatever the dialog proposes: 5
// means 0 min 5 s.
bool addPauseStep(ProgramDriver &program, int index, int seconds) {
    return openStepDialog(program, index, QStringLiteral("Pause timer")) &&
           program.fill(QStringLiteral("transitionStepDialog/minutesField"), QStringLiteral("0")) &&
           program.fill(QStringLiteral("transitionStepDialog/secondsField"), QString::number(seconds)) &&
           saveStep(program, index);
}

}  // namespace zentrik::testing
