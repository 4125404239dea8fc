#include "ui/library_steps.h"

namespace zentrik::testing {

bool openSection(ProgramDriver &program, int branch, const QString &page) {
    return program.click(QStringLiteral("destination%1").arg(branch)) && program.waitShown(page);
}

bool openSongs(ProgramDriver &program) {
    return openSection(program, 1, QStringLiteral("songsNewSongButton"));
}

bool openSetlists(ProgramDriver &program) {
    return openSection(program, 2, QStringLiteral("desktopSetlistsPage/newSetlistButton"));
}

bool openSettings(ProgramDriver &program) {
    return openSection(program, 3, QStringLiteral("settingsScreen"));
}

QString songTile(const QString &title) {
    return QStringLiteral("songsList/title=") + title;
}

QString setlistRow(const QString &title) {
    return QStringLiteral("setlistsList/title=") + title;
}

bool createSong(ProgramDriver &program, const QString &title) {
    return program.click(QStringLiteral("songsNewSongButton")) &&
           program.fill(QStringLiteral("songNameDialog/songNameField"), title) &&
           program.click(QStringLiteral("songNameDialog/songNameSaveButton")) &&
           program.waitGone(QStringLiteral("songNameDialog")) && program.waitShown(songTile(title));
}

bool deleteSong(ProgramDriver &program, const QString &title) {
    return program.click(songTile(title) + QStringLiteral("/tileMenuButton")) &&
           program.click(QStringLiteral("tileMenu-Delete")) &&
           program.click(QStringLiteral("deleteSongDialog/deleteSongConfirmButton")) &&
           program.waitGone(songTile(title));
}

bool openSong(ProgramDriver &program, const QString &title) {
    return program.click(songTile(title)) && program.waitShown(QStringLiteral("songEditorScrollView"));
}

bool createSetlist(ProgramDriver &program, const QString &title) {
    return program.click(QStringLiteral("desktopSetlistsPage/newSetlistButton")) &&
           program.fill(QStringLiteral("setlistNameDialog/setlistNameField"), title) &&
           program.click(QStringLiteral("setlistNameDialog/setlistNameSaveButton")) &&
           program.waitGone(QStringLiteral("setlistNameDialog")) && program.waitShown(setlistRow(title));
}

bool deleteSetlist(ProgramDriver &program, const QString &title) {
    return program.click(setlistRow(title) + QStringLiteral("/setlistMenuButton-*")) &&
           program.click(QStringLiteral("setlistMenu-delete")) &&
           program.click(QStringLiteral("deleteSetlistDialog/deleteSetlistConfirmButton")) &&
           program.waitGone(setlistRow(title));
}

bool addSongToSetlist(ProgramDriver &program, const QString &setlist, const QString &song) {
    return program.click(setlistRow(setlist) + QStringLiteral("/setlistMenuButton-*")) &&
           program.click(QStringLiteral("setlistMenu-addSong")) &&
           program.click(QStringLiteral("songBrowserDialog/title=") + song) &&
           program.waitGone(QStringLiteral("songBrowserDialog"));
}

bool openSetlist(ProgramDriver &program, const QString &title) {
    return program.click(setlistRow(title)) && program.waitShown(QStringLiteral("setlistEditorScreen"));
}

}  // namespace zentrik::testing
