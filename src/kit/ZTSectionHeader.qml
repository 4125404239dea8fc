import QtQuick

// A section's caption row with its fading underline. With a `toggle` function
// the whole header is a button that calls it (the screen keeps the expanded
// flag and passes it back as `isExpanded`); without one it is plain text.
ZTPressable {
    id: header

    property string icon
    property string title
    property bool isExpanded: false
    // Called on a tap, Return or Space; null: not collapsible.
    property var toggle: null

    readonly property bool isToggleable: typeof toggle === "function"

    interactive: isToggleable && enabled
    focusPolicy: isToggleable ? Qt.StrongFocus : Qt.NoFocus
    pressFeedback: false
    cursorShape: isToggleable ? Qt.PointingHandCursor : Qt.ArrowCursor
    implicitWidth: 320
    implicitHeight: column.implicitHeight
    onActivated: toggle()

    Accessible.role: isToggleable ? Accessible.Button : Accessible.StaticText
    Accessible.name: isToggleable ? (isExpanded ? "Collapse " : "Expand ") + title : title

    contentItem: Column {
        id: column
        spacing: 4

        Row {
            width: parent.width
            height: Math.max(48, implicitHeight)
            spacing: 8

            ZTIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: header.icon
                size: 20
                color: AppTheme.secondaryText
            }
            Text {
                objectName: "sectionTitle"
                width: parent.width - 20 - 8 - (chevron.visible ? chevron.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: header.title.toUpperCase()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.sectionCaption
                color: AppTheme.sectionCaptionColor
            }
            ZTIcon {
                id: chevron
                objectName: "sectionChevron"
                anchors.verticalCenter: parent.verticalCenter
                visible: header.isToggleable
                name: "chevron_right"
                size: 20
                color: AppTheme.mutedText
                rotation: header.isExpanded ? 90 : 0
                Behavior on rotation {
                    NumberAnimation { duration: AppTheme.decorationDuration; easing.type: Easing.OutExpo }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: AppTheme.glow }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
}
