import QtQuick
import Zentrik.Widgets

// Asks for a setlist's name: a blank name keeps the dialog open; the name is
// handed over trimmed.
SetlistDialogFrame {
    id: dialog

    property string initialValue

    signal named(string name)

    function submit() {
        const name = nameField.text.trim()
        if (name === "")
            return
        dialog.named(name)
        dialog.close()
    }

    onAboutToShow: {
        nameField.text = dialog.initialValue
        nameField.forceActiveFocus()
    }

    contentItem: ZTTextField {
        id: nameField
        objectName: "setlistNameField"
        implicitWidth: 360
        hint: "Setlist name"
        onSubmitted: dialog.submit()
    }

    footer: ZTButtonRow {
        leftPadding: 24
        bottomPadding: 24
        layoutDirection: Qt.RightToLeft
        rightPadding: 24
        ZTButton {
            objectName: "setlistNameSaveButton"
            label: "Save"
            onPressed: dialog.submit()
        }
        ZTButton {
            objectName: "setlistNameCancelButton"
            label: "Cancel"
            variant: ZTButtonVariant.Secondary
            onPressed: dialog.close()
        }
    }
}
