import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// "Interval: 01:05" and "Total: 125:00", each while the state carries it.
Column {
    id: countdowns

    required property var liveState

    readonly property var intervalSeconds: liveState.intervalRemainingSeconds
    readonly property var totalSeconds: liveState.maxDurationRemainingSeconds

    spacing: 4

    component Countdown: Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        font: AppTheme.numberFont(18, 500)
        color: AppTheme.secondaryText
    }

    Countdown {
        objectName: "liveIntervalCountdown"
        visible: countdowns.intervalSeconds !== undefined && countdowns.intervalSeconds !== null
        text: visible ? LiveScreenText.countdownText("Interval", countdowns.intervalSeconds) : ""
    }
    Countdown {
        objectName: "liveTotalCountdown"
        visible: countdowns.totalSeconds !== undefined && countdowns.totalSeconds !== null
        text: visible ? LiveScreenText.countdownText("Total", countdowns.totalSeconds) : ""
    }
}
