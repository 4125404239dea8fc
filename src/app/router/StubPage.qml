import QtQuick
import Zentrik.Widgets
import Zt.Router

// Stands in for a section's screen until the screen lands: names the page's location.
Item {
    id: stub

    property string pageKey
    property var parameters: ({})
    property Router router

    ZTEmptyState {
        anchors.centerIn: parent
        icon: "construction"
        title: stub.pageKey
        subtitle: "This section is being built."
    }
}
