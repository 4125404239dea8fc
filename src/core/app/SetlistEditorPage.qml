import QtQuick

// The page of "/setlists/<id>" on the mobile variant: the editor in its own
// page frame.
Item {
    property string pageKey
    property var parameters: ({})
    // Unused: the editor navigates nowhere.
    property var router

    SetlistEditorScreen {
        anchors.fill: parent
        setlistId: parameters.id ?? ""
    }
}
