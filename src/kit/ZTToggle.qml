import QtQuick

// A controlled on/off switch: a tap, Return or Space (also repeated) emits
// `changed` with the negation of `value`; it shows a new state only when the
// screen passes it back. Off, its track carries an outline in the outline
// role (Muted text), so that it stands out at 3:1 or more on cards and dialogs,
// whose surfaces have the track's own colour.
ZTPressable {
    id: toggle

    property bool value: false

    signal changed(bool newValue)

    pressFeedback: false
    acceptsKeyRepeat: true
    focusRingRadius: 14
    implicitWidth: 52
    implicitHeight: 28
    onActivated: changed(!value)

    Accessible.role: Accessible.CheckBox
    Accessible.name: "Toggle"
    Accessible.checkable: true
    Accessible.checked: value

    background: Item {
        ZTGlow {
            visible: toggle.value
            blurRadius: 12
            spreadRadius: -2
            boxRadius: height / 2
        }
        ZTGlow {
            visible: toggle.visualFocus
            blurRadius: 8
            boxRadius: height / 2
        }
        ZTHoverGlow {
            shown: toggle.showsHoverGlow
            boxRadius: height / 2
        }
        Rectangle {
            objectName: "toggleTrack"
            anchors.fill: parent
            radius: height / 2
            color: toggle.value ? AppTheme.accent : AppTheme.raisedSurface
            border.width: toggle.value ? 0 : 2
            border.color: AppTheme.mutedText
            Behavior on color { ColorAnimation { duration: AppTheme.decorationDuration; easing.type: Easing.OutExpo } }
        }
        Rectangle {
            objectName: "toggleThumb"
            width: 22
            height: 22
            radius: 11
            y: 3
            x: toggle.value ? parent.width - width - 3 : 3
            color: toggle.value ? AppTheme.text : AppTheme.mutedText
            Behavior on x { NumberAnimation { duration: AppTheme.decorationDuration; easing.type: Easing.OutExpo } }
        }
    }
}
