import QtQuick

// Shows a labelled value; a tap, Return or Space opens the option sheet, and a
// chosen option (also the current one) is reported by `changed`. Dismissing
// the sheet reports nothing.
ZTPressable {
    id: card

    property string label
    property var value
    property var options: []
    property var labelBuilder: (option) => String(option)
    readonly property string valueText: labelBuilder(value)
    readonly property bool isOpen: sheetLoader.item !== null && sheetLoader.item.opened
    // The width that shows the label and the value uncut; rows of cards
    // choose their columns by it.
    readonly property real naturalWidth: Math.max(labelText.implicitWidth, valueLine.implicitWidth)
                                         + 8 + expandIcon.width + leftPadding + rightPadding
    readonly property var _optionsSheet: sheetLoader.item

    signal changed(var option)

    function openSheet() {
        sheetLoader.active = true
        sheetLoader.item.open()
    }

    focusRingRadius: 16
    padding: 16
    implicitWidth: 280
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onActivated: openSheet()

    Accessible.name: label + ": " + valueText

    background: Item {
        ZTHoverGlow {
            shown: card.showsHoverGlow
            boxRadius: 16
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: AppTheme.border
        }
    }

    contentItem: Row {
        spacing: 8

        Column {
            width: card.availableWidth - expandIcon.width - 8
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter

            Text {
                id: labelText
                width: parent.width
                text: card.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.labelMedium
                color: AppTheme.labelMediumColor
            }
            Text {
                id: valueLine
                objectName: "dropdownValue"
                width: parent.width
                text: card.valueText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppTheme.bodyLarge
                color: AppTheme.text
            }
        }
        ZTIcon {
            id: expandIcon
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 20
            color: AppTheme.mutedText
        }
    }

    Loader {
        id: sheetLoader
        active: false
        sourceComponent: ZTOptionsSheet {
            objectName: "dropdownSheet"
            options: card.options
            value: card.value
            labelBuilder: card.labelBuilder
            onFinished: (hasResult, result) => {
                _hasResult = false
                if (hasResult)
                    card.changed(result)
            }
        }
    }
}
