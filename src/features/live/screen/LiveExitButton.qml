import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.LiveScreen

// The close cross: enabled only while the screen may be left; its tooltip
// says why not otherwise (also while disabled, so hover is taken around it).
Item {
    id: exit

    property bool closable: true
    readonly property string toolTipText: closable ? "Close live view" : "Stop playback to close live view"

    signal triggered()

    width: cross.implicitWidth
    height: cross.implicitHeight

    HoverHandler {
        id: hover
    }
    ZTIconButton {
        id: cross
        objectName: "liveExitCross"
        enabled: exit.closable
        icon: "close"
        iconColor: exit.closable ? AppTheme.text : AppTheme.mutedText
        accessibleName: exit.toolTipText
        onActivated: exit.triggered()
    }
    ToolTip {
        parent: exit
        visible: hover.hovered
        text: exit.toolTipText
    }
}
