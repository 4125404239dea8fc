import QtQuick
import Zentrik.App
import Zentrik.LinkedAudio
import Zentrik.Songs

// The song editor's backing-track section over the form's
// LinkedAudioSectionController.
LinkedAudioSection {
    id: section

    property SongEditorForm form
    readonly property LinkedAudioSectionController controller: form ? App.linkedAudioSection(form) : null

    objectName: "songEditorLinkedAudioSection"

    hasFile: controller ? controller.hasFile : false
    displayName: controller ? controller.displayName : ""
    offsetMillis: controller ? controller.offsetMillis : 0
    playInLiveMode: controller ? controller.playInLiveMode : true
    editor: controller ? controller.editor : null
    offsetError: controller ? controller.offsetError : ""
    pickError: controller ? controller.pickError : ""
    fileMissing: controller && controller.editor ? controller.editor.fileMissing : false
    attach: () => section.controller.attachFromQml()
    replace: () => section.controller.replaceFromQml()
    remove: () => section.controller.remove()
}
