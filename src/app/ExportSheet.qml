pragma Singleton
import QtQuick
import Zentrik.App
import Zentrik.Export
import Zentrik.Widgets

// Opens the export sheet: ExportSheet.showExportSheet(place, "song" or
// "setlist", id, title) over the window of `place`; resolves when it closes.
QtObject {
    id: exportSheet

    property var _pending: ({})

    readonly property Component _content: Component {
        ExportSheetContent {
            controller: App.exportController
            clickSoundSet: App.metronome.state.clickSoundSet
            metronomeVolumePercent: App.audioMixer.state.metronomeVolumePercent
            cueVolumePercent: App.audioMixer.state.cueVolumePercent
            Component.onCompleted: {
                sourceKind = exportSheet._pending.sourceKind
                sourceId = exportSheet._pending.sourceId
                title = exportSheet._pending.title
                begin()
            }
        }
    }

    function showExportSheet(place, sourceKind, sourceId, title) {
        _pending = { sourceKind: sourceKind, sourceId: sourceId, title: title }
        return ZTSheets.showZTSheet(place, _content)
    }
}
