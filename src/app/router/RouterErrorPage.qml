import QtQuick
import Zentrik.Widgets

// Shown for a path that matches no route; no screen navigates to one.
Rectangle {
    id: errorPage

    property string location

    objectName: "routerErrorPage"
    color: AppTheme.background

    ZTEmptyState {
        anchors.centerIn: parent
        icon: "error_outline"
        title: "Page not found"
        subtitle: errorPage.location
    }
}
