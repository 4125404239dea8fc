import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.LiveScreen

// The close cross: enabled while the screen may be left, and while a start
// is pending, which it then cancels; its tooltip says why not otherwise (also
// while disabled, so hover is taken around it).
Item {
    id: exit

    property bool closable: true
    property bool cancelsStart: false
    readonly property bool active: closable || cancelsStart
    readonly property string toolTipText: LiveScreenText.exitToolTip(closable, cancelsStart)

    signal triggered()
    signal cancelled()

    width: cross.implicitWidth
    height: cross.implicitHeight

    HoverHandler {
        id: hover
    }
    ZTIconButton {
        id: cross
        objectName: "liveExitCross"
        enabled: exit.active
        icon: "close"
        iconColor: exit.active ? AppTheme.text : AppTheme.mutedText
        accessibleName: exit.toolTipText
        onActivated: exit.closable ? exit.triggered() : exit.cancelled()
    }
    ToolTip {
        parent: exit
        visible: hover.hovered
        text: exit.toolTipText
    }
}
