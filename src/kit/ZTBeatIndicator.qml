import QtQuick
import Zentrik.Widgets

// One dot per beat (at most 32), in centred rows of 8. activateBeat(beat,
// level) lights a dot in its accent colour and lets it fade over 200 ms; the
// dot keeps the level (a high dot stays larger) until activated again. A new
// beat count rebuilds the dots with all levels normal.
Item {
    id: indicator

    property int beatsPerBar: 4
    readonly property int dotCount: KitSupport.beatDotCount(beatsPerBar)
    // Follows the dot count only, so a new beat count with the same number of
    // dots keeps the dots and their levels.
    readonly property var rowSizes: KitSupport.beatRowSizes(dotCount)

    // `beat` is 1-based; a beat outside the dots does nothing.
    function activateBeat(beat, level) {
        if (beat < 1 || beat > dotCount)
            return
        dot(beat - 1).flash(level)
    }
    function dot(index) { return rows.itemAt(Math.floor(index / 8)).dots.itemAt(index % 8) }

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8

        Repeater {
            id: rows
            model: indicator.rowSizes

            Row {
                id: row
                required property int modelData
                required property int index
                readonly property alias dots: dotRepeater
                readonly property int firstBeat: index * 8
                objectName: "beatRow" + index
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Repeater {
                    id: dotRepeater
                    model: row.modelData

                    Item {
                        id: dot

                        required property int index
                        property int level: AppTheme.accentNormal
                        property real lit: 0
                        readonly property bool isHigh: level === AppTheme.accentHigh
                        readonly property real diameter: isHigh ? 24 : 20
                        readonly property color litColor: AppTheme.accentColor(level)
                        readonly property color color: Qt.rgba(
                            AppTheme.border.r + (litColor.r - AppTheme.border.r) * lit,
                            AppTheme.border.g + (litColor.g - AppTheme.border.g) * lit,
                            AppTheme.border.b + (litColor.b - AppTheme.border.b) * lit, 1)

                        function flash(newLevel) {
                            level = newLevel
                            fade.restart()
                        }

                        objectName: "beatDot" + (row.firstBeat + index)
                        anchors.verticalCenter: parent.verticalCenter
                        width: diameter
                        height: diameter

                        ZTGlow {
                            visible: dot.isHigh && dot.lit > 0
                            blurRadius: 20
                            spreadRadius: -4
                            boxRadius: dot.diameter / 2
                            color: AppTheme.withOpacity(AppTheme.accent, 0.6 * dot.lit)
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: dot.color
                        }
                        NumberAnimation {
                            id: fade
                            target: dot
                            property: "lit"
                            from: 1
                            to: 0
                            duration: 200
                        }
                    }
                }
            }
        }
    }
}
