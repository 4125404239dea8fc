#pragma once

#include <QString>

#include <map>

namespace zentrik {

// The kinds of file the application's dialogs ask for.
enum class FileKind { backup, exportedAudio, linkedAudio };

// The folder each kind of file's dialogs start in: the folder of the file the
// user last chose for that kind in this session; before that the kind's usual
// place (Music for audio, Documents for backups and exports) when it exists,
// else the home folder. A folder that has gone since is passed over. UI
// thread; one for the application.
class FileDialogFolders {
public:
    QString startFolder(FileKind kind) const;
    // The file the user chose; its folder is where the next dialog for the
    // kind starts.
    void remember(FileKind kind, const QString &chosenFile);

private:
    std::map<FileKind, QString> _lastFolders;
};

}  // namespace zentrik
