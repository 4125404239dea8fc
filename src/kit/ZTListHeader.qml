import QtQuick
import Zentrik.Widgets

// The header of a list page (songs, setlists): the heading on the left and,
// unless the page brings its own floating add button, the page's one action
// on the right: a primary button with a plus icon.
Item {
    id: header

    property string title
    property string actionLabel
    property bool showsAction: true
    // Identifiers of the heading and the button.
    property string headingName
    property string actionName

    signal actionPressed()

    implicitHeight: 64

    Text {
        objectName: header.headingName
        anchors.left: parent.left
        anchors.right: action.visible ? action.left : parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppTheme.headlineLarge
        color: AppTheme.text
    }
    ZTButton {
        id: action
        objectName: header.actionName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: header.showsAction
        icon: "add"
        label: header.actionLabel
        onPressed: header.actionPressed()
    }
}
