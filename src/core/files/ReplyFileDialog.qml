pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs

// A file dialog that opens once created and reports the user's answer to `reply`: accept(file) or reject().
FileDialog {
    required property QtObject reply
    // Shown name of the file type, and the extensions (without dot) the dialog lists: an array of strings
    // (Qt 6.4 does not take a list<string> as an initial property).
    required property string fileTypeName
    required property var extensions
    // The folder to start in (one that exists), and a file to propose, applied when the file mode is already
    // in force: the dialog refuses a file that does not exist yet unless it saves.
    property url startFolder
    property url suggestedFile

    nameFilters: [fileTypeName + " (" + extensions.map(extension => "*." + extension).join(" ") + ")"]

    onAccepted: reply.accept(selectedFile)
    onRejected: reply.reject()
    Component.onCompleted: {
        if (startFolder.toString() !== "")
            currentFolder = startFolder
        if (suggestedFile.toString() !== "")
            selectedFile = suggestedFile
        open()
    }
}
