pragma ComponentBehavior: Bound
import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// The events of the current bar in the accent colour, then, 8 lower, the
// coming ones muted with the prefix "Next: ".
Column {
    id: display

    property var currentEvents: []
    property var nextEvents: []

    objectName: "liveEventDisplay"
    visible: currentEvents.length > 0 || nextEvents.length > 0

    component EventRow: Row {
        id: eventRow

        required property var modelData
        property string prefix
        property color iconColor
        property color textColor

        readonly property var barLabel: modelData.barLabel
        readonly property bool hasPill: barLabel !== undefined && barLabel !== null && barLabel !== ""
        readonly property string line: prefix + LiveScreenText.eventText(modelData)

        width: parent.width
        height: 28
        spacing: 8

        ZTIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: LiveScreenText.eventIcon(eventRow.modelData)
            size: 18
            color: eventRow.iconColor
        }
        Rectangle {
            objectName: "eventBarPill"
            visible: eventRow.hasPill
            anchors.verticalCenter: parent.verticalCenter
            width: pillText.implicitWidth + 12
            height: 20
            radius: 10
            color: AppTheme.withOpacity(eventRow.textColor, 0.16)

            Text {
                id: pillText
                anchors.centerIn: parent
                text: eventRow.hasPill ? eventRow.barLabel : ""
                textFormat: Text.PlainText
                font: AppTheme.labelSmall
                color: eventRow.textColor
            }
        }
        Text {
            objectName: "eventText"
            anchors.verticalCenter: parent.verticalCenter
            width: eventRow.width - x
            text: eventRow.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: AppTheme.bodyMedium
            color: eventRow.textColor
        }
    }

    Repeater {
        model: display.currentEvents

        EventRow {
            objectName: "currentEvent"
            iconColor: AppTheme.accent
            textColor: AppTheme.accent
        }
    }
    Item {
        objectName: "eventGap"
        visible: display.currentEvents.length > 0 && display.nextEvents.length > 0
        width: 1
        height: 8
    }
    Repeater {
        model: display.nextEvents

        EventRow {
            objectName: "nextEvent"
            prefix: "Next: "
            iconColor: AppTheme.mutedText
            textColor: AppTheme.secondaryText
        }
    }
}
