import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.SongDialogs

// The frame every record dialog of the song editor shares: modal, kit-styled,
// a title, one scrollable column of fields, then "Cancel" and "Save". Save
// asks the controller, which checks the fields shown and keeps the record;
// the dialog closes only when that passed. Cancel, Escape or a click outside
// close it with no result. Closing always tells the controller.
Dialog {
    id: dialog

    required property RecordDialogController controller
    default property alias fields: column.data
    // Identifier prefix of the two buttons ("tempoChange" gives
    // "tempoChangeCancelButton", "tempoChangeSaveButton").
    property string buttonPrefix: "recordDialog"

    function save() {
        if (controller.save())
            close()
    }

    modal: true
    anchors.centerIn: Overlay.overlay
    width: 440
    // Within the window, whatever item opened it.
    height: Math.min(implicitHeight, (Overlay.overlay ? Overlay.overlay.height : 800) - 48)
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: controller.title
    background: ZTDialogShape {}
    onClosed: controller.close()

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

        // The fields scroll above the buttons; a cut row ends at the area's
        // marked edge, clear of the buttons.
        ZTScrollArea {
            objectName: dialog.buttonPrefix + "ScrollView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentImplicitHeight

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 16
            }
        }

        ZTButtonRow {
            Layout.alignment: Qt.AlignRight
            ZTButton {
                objectName: dialog.buttonPrefix + "CancelButton"
                variant: ZTButtonVariant.Secondary
                label: "Cancel"
                onPressed: dialog.close()
            }
            ZTButton {
                objectName: dialog.buttonPrefix + "SaveButton"
                label: "Save"
                onPressed: dialog.save()
            }
        }
    }
}
