import QtQuick
import QtQuick.Dialogs

// Chooses where to save one file; the caller sets the title, the folder and the suggested file. A name
// typed without an extension gets the first one.
ReplyFileDialog {
    fileMode: FileDialog.SaveFile
    acceptLabel: "Save"
    defaultSuffix: extensions.length > 0 ? extensions[0] : ""
}
