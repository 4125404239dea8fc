import QtQuick
import Zentrik.Widgets

// The floating round button that opens the live view, laid over the bottom
// centre of its parent. A tap (on release), Return or Space runs `action`; a
// promise it returns keeps the bar busy (spinner, dimmed) until it settles, and
// taps while busy do nothing. A failure ends the busy state and is reported as
// an unhandled asynchronous error.
ZTPressable {
    id: bar

    // Returns nothing or a promise (a thenable).
    property var action: null
    readonly property bool isBusy: _busy
    property bool _busy: false
    // Outlives the bar: settled work checks it before touching the bar.
    readonly property var _life: ({ shown: true })

    function run() {
        if (_busy)
            return
        _busy = true
        const life = _life
        const settle = () => { if (life.shown) bar._busy = false }
        const fail = (error) => {
            settle()
            KitSupport.reportUnhandledError(String(error))
        }
        let outcome
        try {
            outcome = typeof action === "function" ? action() : undefined
        } catch (error) {
            fail(error)
            return
        }
        if (outcome && typeof outcome.then === "function")
            outcome.then(settle, fail)
        else
            settle()
    }

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    width: 56
    height: 56
    pressFeedback: !_busy
    focusRingRadius: 28
    onActivated: run()
    Component.onDestruction: _life.shown = false

    Accessible.name: _busy ? "Saving changes\u2026" : "Open live view"

    background: Item {
        ZTGlow {
            blurRadius: 20
            spreadRadius: -4
            boxRadius: 28
        }
        ZTHoverGlow {
            shown: bar.showsHoverGlow
            boxRadius: 28
        }
        Rectangle {
            objectName: "liveAccessFill"
            anchors.fill: parent
            radius: width / 2
            color: bar._busy ? AppTheme.withOpacity(AppTheme.accent, 0.6) : AppTheme.accent
        }
    }
    contentItem: Item {
        ZTIcon {
            anchors.centerIn: parent
            visible: !bar._busy
            name: "play_arrow"
            size: 28
            color: AppTheme.text
        }
        ZTSpinner {
            objectName: "liveAccessSpinner"
            anchors.centerIn: parent
            visible: bar._busy
            width: 22
            height: 22
            strokeWidth: 2.5
            color: AppTheme.text
        }
    }
}
