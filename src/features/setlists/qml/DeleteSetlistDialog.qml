import QtQuick
import Zentrik.Widgets

// Asks before a setlist is deleted; only "Delete" confirms.
SetlistDialogFrame {
    id: dialog

    property string setlistTitle

    signal confirmed()

    heading: "Delete Setlist"

    contentItem: Text {
        objectName: "deleteSetlistText"
        text: "Delete \"" + dialog.setlistTitle + "\"? This cannot be undone."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyLarge
        color: AppTheme.secondaryText
    }

    footer: ZTButtonRow {
        bottomPadding: 24
        rightPadding: 24
        layoutDirection: Qt.RightToLeft
        ZTButton {
            objectName: "deleteSetlistConfirmButton"
            label: "Delete"
            variant: ZTButtonVariant.Destructive
            onPressed: {
                dialog.confirmed()
                dialog.close()
            }
        }
        ZTButton {
            objectName: "deleteSetlistCancelButton"
            label: "Cancel"
            variant: ZTButtonVariant.Secondary
            onPressed: dialog.close()
        }
    }
}
