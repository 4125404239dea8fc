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
    // Qt's own dialog takes its colours from its window's palette, except its
    // folder path, which it draws on a white box: that box takes the palette's
    // input colour, as the dialog's fields do.
    onVisibleChanged: if (visible) Qt.callLater(matchPathBarToPalette)

    function matchPathBarToPalette() {
        const window = parentWindow
        const title = window ? itemNamed(window.contentItem, "dialogTitleBarLabel") : null
        const pathBar = title && title.parent ? title.parent.children[1] : null
        if (pathBar && pathBar.background && pathBar.background.color !== undefined)
            pathBar.background.color = Qt.binding(() => pathBar.palette.base)
    }
    function itemNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = itemNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    Component.onCompleted: {
        if (startFolder.toString() !== "")
            currentFolder = startFolder
        if (suggestedFile.toString() !== "")
            selectedFile = suggestedFile
        open()
    }
}
