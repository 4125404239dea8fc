import QtQuick
import Zentrik.Widgets
import Zentrik.Settings

// One volume: icon, label and the whole percentage, and below them a slider
// from 0 to 100 in steps of 1. A move calls `setPercent` at once; the row
// shows the new value only when the owner's state passes it back.
Column {
    id: row

    required property string icon
    required property string label
    required property int percent
    required property var setPercent

    objectName: "volumeRow:" + label
    spacing: 4

    Row {
        width: row.width
        spacing: 8

        ZTIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            size: 20
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20 - percentText.implicitWidth - 16
            text: row.label
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.text
        }
        Text {
            id: percentText
            objectName: "volumePercent:" + row.label
            anchors.verticalCenter: parent.verticalCenter
            text: row.percent + "%"
            textFormat: Text.PlainText
            font: AppTheme.numberFont(16, 500)
            color: AppTheme.secondaryText
        }
    }

    ZTSlider {
        objectName: "volumeSlider:" + row.label
        width: row.width
        height: 32
        value: row.percent
        min: 0
        max: 100
        divisions: 100
        Accessible.name: row.label
        onChanged: newValue => row.setPercent(SettingsScreenServices.sliderPercent(newValue))
    }
}
