import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentrik.Widgets

// The modal name dialog of the songs list: a title, one field with the hint
// "Song name", "Cancel" and "Save". Save (or Return) closes it with the name
// trimmed only when that is not empty; dismissing it gives nothing.
Dialog {
    id: dialog

    property string initialValue
    // The trimmed name, or empty when the text holds only blanks.
    property var trimmedName: (text) => text.trim()

    signal submitted(string name)

    function submit() {
        const name = trimmedName(field.text)
        if (name === "")
            return
        submitted(name)
        close()
    }

    modal: true
    anchors.centerIn: Overlay.overlay
    width: 400
    padding: 24
    onAboutToShow: {
        field.text = initialValue
        field.forceActiveFocus()
    }
    background: ZTDialogShape {}

    header: Text {
        topPadding: 24
        leftPadding: 24
        text: dialog.title
        textFormat: Text.PlainText
        font: AppTheme.titleLarge
        color: AppTheme.text
    }

    contentItem: ColumnLayout {
        spacing: 24

        ZTTextField {
            id: field
            objectName: "songNameField"
            Layout.fillWidth: true
            hint: "Song name"
            onSubmitted: dialog.submit()
        }
        ZTButtonRow {
            Layout.alignment: Qt.AlignRight
            ZTButton {
                objectName: "songNameCancelButton"
                variant: ZTButtonVariant.Secondary
                label: "Cancel"
                onPressed: dialog.close()
            }
            ZTButton {
                objectName: "songNameSaveButton"
                label: "Save"
                onPressed: dialog.submit()
            }
        }
    }
}
