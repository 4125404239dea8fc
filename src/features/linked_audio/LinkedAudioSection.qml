import QtQuick
import Zentrik.Widgets
import Zentrik.LinkedAudio

// The song editor's backing-track section: "Attach audio file" without a
// file; with one, its name ("File missing" under it when the file is gone),
// the summary, the inline editor and the buttons to replace or remove it; last
// why a picked file was refused. `attach`, `replace` and `remove` are the
// form's operations; `editor` is the LinkedAudioEditor of the attached file.
Column {
    id: section

    property bool hasFile: false
    property string displayName
    property int offsetMillis: 0
    property bool playInLiveMode: true
    property var editor: null
    property var attach: function () {}
    property var replace: function () {}
    property var remove: function () {}
    // The validator's message for the offset field, or "".
    property string offsetError: ""
    // Why the last picked file was refused, or "".
    property string pickError: ""
    // The attached file is not on disk.
    property bool fileMissing: false

    spacing: 12

    Text {
        text: "Linked audio"
        textFormat: Text.PlainText
        color: AppTheme.text
        font: AppTheme.headlineSmall
    }
    ZTButton {
        objectName: "songEditorAttachLinkedAudioButton"
        visible: !section.hasFile
        label: "Attach audio file"
        icon: "attach_file"
        variant: ZTButtonVariant.Secondary
        onPressed: section.attach()
    }
    ZTCard {
        visible: section.hasFile
        width: parent.width
        Column {
            width: parent.width
            spacing: 12
            Text {
                objectName: "songLinkedAudioDisplayNameText"
                width: parent.width
                text: section.displayName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: AppTheme.text
                font: AppTheme.titleMedium
            }
            Text {
                objectName: "songLinkedAudioFileMissing"
                visible: section.fileMissing
                width: parent.width
                text: "File missing: live playback plays the song without it."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.danger
                font: AppTheme.bodyMedium
            }
            Text {
                text: "Offset " + section.offsetMillis + "ms · Live playback "
                      + (section.playInLiveMode ? "Enabled" : "Disabled")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font: AppTheme.bodyMedium
            }
            LinkedAudioInlineEditor {
                visible: section.editor !== null
                width: parent.width
                editor: section.editor
                playInLiveMode: section.playInLiveMode
                offsetError: section.offsetError
            }
            Row {
                spacing: 8
                ZTButton {
                    objectName: "songEditorReplaceLinkedAudioButton"
                    label: "Replace file"
                    variant: ZTButtonVariant.Secondary
                    onPressed: section.replace()
                }
                ZTButton {
                    objectName: "songEditorRemoveLinkedAudioButton"
                    label: "Remove"
                    variant: ZTButtonVariant.Secondary
                    onPressed: section.remove()
                }
            }
        }
    }
    Text {
        objectName: "songLinkedAudioPickError"
        visible: section.pickError !== ""
        width: parent.width
        text: section.pickError
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.danger
        font: AppTheme.bodyMedium
    }
}
