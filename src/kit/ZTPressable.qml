import QtQuick
import Zentrik.Widgets
import QtQuick.Templates as T

// The interaction every tap target of the kit shares: a tap, or a key-down of
// Return or Space (consumed), emits `activated`; press feedback, hover state,
// the focus ring only for keyboard focus, and the button role. The control
// never changes a value of its own: the screen reacts to `activated`.
T.Control {
    id: control

    // False while the control is loading or disabled: no presses, no keys.
    property bool interactive: enabled
    property bool pressFeedback: true
    property bool acceptsKeyRepeat: false
    property bool showsFocusRing: true
    property real focusRingRadius: 0
    property real focusRingInset: 0
    // The item the ring surrounds; the whole control unless set.
    property Item focusRingTarget: control
    property alias cursorShape: pointer.cursorShape
    readonly property bool isHovered: pointer.containsMouse
    readonly property bool isPressed: pointer.pressed && interactive
    readonly property bool showsHoverGlow: isHovered && interactive

    signal activated()

    focusPolicy: Qt.StrongFocus
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: false
    scale: pressFeedback && isPressed ? AppTheme.pressedScale : 1.0
    Behavior on scale {
        NumberAnimation { duration: AppTheme.decorationDuration; easing.type: Easing.OutExpo }
    }

    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: if (interactive) activated()

    Keys.onPressed: (event) => {
        event.accepted = interactive
            && KitSupport.isActivationKey(event.key, event.modifiers, event.isAutoRepeat, acceptsKeyRepeat)
        if (event.accepted)
            activated()
    }

    MouseArea {
        id: pointer
        parent: control
        anchors.fill: parent
        z: -1
        hoverEnabled: true
        enabled: control.interactive
        cursorShape: Qt.PointingHandCursor
        onClicked: control.activated()
    }

    ZTFocusRing {
        parent: control.focusRingTarget
        visible: control.showsFocusRing && control.visualFocus
        radius: control.focusRingRadius
        inset: control.focusRingInset
        z: 10
    }
}
