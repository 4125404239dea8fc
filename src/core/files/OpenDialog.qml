import QtQuick
import QtQuick.Dialogs

// Opens one existing file.
ReplyFileDialog {
    fileMode: FileDialog.OpenFile
}
