import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.LiveScreen

// Portrait: one column at most 480 wide — (mobile top bar), header, song
// info, the backing-track warning, position, the middle block taking the free height, Play/Stop, the
// error line, (desktop Space hint), (setlist control bar).
Item {
    id: layout

    required property Item screen

    readonly property var liveState: screen.liveState
    readonly property int middle: LiveScreenText.middleBlock(liveState.isTransitioning, liveState.transitionMessage,
                                                             liveState.isWaitingForManualAdvance)

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(480, parent.width)
        height: parent.height
        spacing: 16

        Loader {
            active: layout.screen.isMobile
            visible: active
            Layout.fillWidth: true
            Layout.topMargin: 8
            sourceComponent: LiveTopBar {
                closable: layout.screen.closable
                cancelsStart: layout.liveState.isStarting
                onExit: layout.screen.leave()
                onCancelStart: layout.screen.controller.cancelStart()
            }
        }
        LiveContextHeader {
            Layout.fillWidth: true
            Layout.topMargin: layout.screen.isMobile ? 32 - 16 : 32
            contextKind: layout.screen.contextKind
        }
        LiveSongInfo {
            Layout.fillWidth: true
            liveState: layout.liveState
        }
        LiveBackingTrackWarning {
            Layout.fillWidth: true
            liveState: layout.liveState
        }
        LivePositionRow {
            Layout.alignment: Qt.AlignHCenter
            liveState: layout.liveState
        }
        Item {
            id: middleBlock
            objectName: "liveMiddleBlock"
            Layout.fillWidth: true
            Layout.fillHeight: true

            LiveTransitionMessage {
                objectName: "liveTransitionMessage"
                anchors.centerIn: parent
                width: parent.width
                visible: layout.middle === LiveScreenText.MessageOnly
                text: layout.liveState.transitionMessage ?? ""
            }
            Column {
                anchors.centerIn: parent
                width: parent.width
                visible: layout.middle !== LiveScreenText.MessageOnly
                spacing: 16

                LiveTransitionMessage {
                    objectName: "liveManualMessage"
                    width: parent.width
                    visible: layout.middle === LiveScreenText.MessageAboveTempo
                    text: layout.liveState.transitionMessage ?? ""
                }
                LiveTempoDisplay {
                    anchors.horizontalCenter: parent.horizontalCenter
                    screen: layout.screen
                }
                LiveIntervalCountdowns {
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
            }
        }
        LivePlayStopButton {
            Layout.alignment: Qt.AlignHCenter
            liveState: layout.liveState
            onToggle: layout.screen.controller.togglePlayback()
        }
        LiveErrorLine {
            Layout.fillWidth: true
            liveState: layout.liveState
        }
        Text {
            objectName: "liveSpaceHint"
            visible: layout.screen.isDesktop
            Layout.alignment: Qt.AlignHCenter
            text: LiveScreenText.spaceHint(layout.liveState.isPlaying || layout.liveState.backingTrackPlaysOn === true)
            textFormat: Text.PlainText
            font: AppTheme.labelMedium
            color: AppTheme.mutedText
        }
        LiveSetlistControlBar {
            visible: layout.screen.contextKind === "setlist"
            Layout.fillWidth: true
            controller: layout.screen.controller
            inert: layout.liveState.isPlaying || layout.liveState.isTransitioning
        }
        Item { Layout.preferredHeight: 8 }
    }
}
