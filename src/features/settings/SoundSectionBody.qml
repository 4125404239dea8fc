import QtQuick
import Zentrik.Widgets
import Zentrik.Settings

// The click sound set.
Column {
    id: body

    required property var metronome

    ZTDropdownCard {
        objectName: "clickSoundCard"
        width: body.width
        label: "Click Sound"
        value: body.metronome.state.clickSoundSet
        options: SettingsScreenServices.clickSoundSets
        labelBuilder: name => SettingsScreenServices.clickSoundSetLabel(name)
        onChanged: option => body.metronome.setClickSoundSet(option)
    }
}
