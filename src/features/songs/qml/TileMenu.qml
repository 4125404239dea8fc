import QtQuick
import Zentrik.Widgets

// The row menu of the songs screens' tiles (the kit's menu button): "Edit"
// and "Delete" unless given other entries; `chosen` reports the index taken.
ZTMenuButton {
    objectName: "tileMenuButton"
    menuName: "tileMenu"
    entries: ["Edit", "Delete"]
}
