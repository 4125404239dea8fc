pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.LiveScreen

// Landscape: two equal columns, each centred vertically. Left: the tempo
// display (or the transition message in its place; a manual wait shows the
// tempo), the backing-track warning, Play/Stop and the error line. Right: header, song info, position,
// beat indicator, events and (desktop) the Space hint.
Item {
    id: layout

    required property Item screen

    readonly property var liveState: screen.liveState
    readonly property bool showsMessage: LiveScreenText.middleBlock(
        liveState.isTransitioning, liveState.transitionMessage,
        liveState.isWaitingForManualAdvance) === LiveScreenText.MessageOnly

    RowLayout {
        anchors.fill: parent
        spacing: 24

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1

            Column {
                anchors.centerIn: parent
                width: parent.width
                spacing: 24

                LiveTransitionMessage {
                    objectName: "liveTransitionMessage"
                    width: parent.width
                    visible: layout.showsMessage
                    text: layout.liveState.transitionMessage ?? ""
                }
                LiveTempoDisplay {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !layout.showsMessage
                    screen: layout.screen
                }
                LiveBackingTrackWarning {
                    width: parent.width
                    liveState: layout.liveState
                }
                LivePlayStopButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    liveState: layout.liveState
                    onToggle: layout.screen.controller.togglePlayback()
                }
                LiveErrorLine {
                    width: parent.width
                    liveState: layout.liveState
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1

            Column {
                anchors.centerIn: parent
                width: parent.width
                spacing: 16

                LiveContextHeader {
                    width: parent.width
                    contextKind: layout.screen.contextKind
                }
                LiveSongInfo {
                    width: parent.width
                    liveState: layout.liveState
                }
                LivePositionRow {
                    anchors.horizontalCenter: parent.horizontalCenter
                    liveState: layout.liveState
                }
                LiveBeatIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    screen: layout.screen
                }
                LiveEventDisplay {
                    width: parent.width
                    currentEvents: layout.screen.currentEvents
                    nextEvents: layout.screen.nextEvents
                }
                Text {
                    objectName: "liveSpaceHint"
                    visible: layout.screen.isDesktop
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: LiveScreenText.spaceHint(layout.liveState.isPlaying || layout.liveState.backingTrackPlaysOn === true)
                    textFormat: Text.PlainText
                    font: AppTheme.labelMedium
                    color: AppTheme.mutedText
                }
            }
        }
    }
}
