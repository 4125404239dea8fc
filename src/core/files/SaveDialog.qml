import QtQuick
import QtQuick.Dialogs

// Chooses where to save one file; the caller sets the title and the suggested file.
ReplyFileDialog {
    fileMode: FileDialog.SaveFile
}
