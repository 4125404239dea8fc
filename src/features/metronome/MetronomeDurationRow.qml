import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// A label and two number fields, minutes ":" seconds. A field commits on Enter
// or when it loses focus: its text becomes a whole number in 0..59, is written
// back (seconds as two digits) and reported. A new value from the controller
// replaces that field's text.
Column {
    id: row

    property string label
    property int minutes
    property int seconds
    // Prefix of the fields' objectNames ("<name>-minutes", "<name>-seconds").
    property string fieldName

    signal minutesCommitted(int value)
    signal secondsCommitted(int value)

    function commitMinutes() {
        const value = MetronomeScreenText.durationFieldValue(minutesField.text)
        minutesField.text = String(value)
        minutesCommitted(value)
    }
    function commitSeconds() {
        const value = MetronomeScreenText.durationFieldValue(secondsField.text)
        secondsField.text = MetronomeScreenText.twoDigits(value)
        secondsCommitted(value)
    }

    spacing: 8
    onMinutesChanged: minutesField.text = String(minutes)
    onSecondsChanged: secondsField.text = MetronomeScreenText.twoDigits(seconds)

    Text {
        text: row.label
        textFormat: Text.PlainText
        font: AppTheme.titleMedium
        color: AppTheme.text
    }
    Row {
        spacing: 8

        ZTTextField {
            id: minutesField
            objectName: row.fieldName + "-minutes"
            width: 88
            hint: "min"
            keyboardType: Qt.ImhDigitsOnly
            Accessible.name: row.label + " minutes"
            text: String(row.minutes)
            onSubmitted: row.commitMinutes()
            onActiveFocusChanged: if (!activeFocus) row.commitMinutes()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ":"
            textFormat: Text.PlainText
            font: AppTheme.numberFont(20, 600)
            color: AppTheme.secondaryText
        }
        ZTTextField {
            id: secondsField
            objectName: row.fieldName + "-seconds"
            width: 88
            hint: "sec"
            keyboardType: Qt.ImhDigitsOnly
            Accessible.name: row.label + " seconds"
            text: MetronomeScreenText.twoDigits(row.seconds)
            onSubmitted: row.commitSeconds()
            onActiveFocusChanged: if (!activeFocus) row.commitSeconds()
        }
    }
}
