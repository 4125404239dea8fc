import QtQuick
import Zentrik.Widgets

// One collapsible section: its header, and its body only while expanded (the
// body is made on expanding and destroyed on collapsing).
Column {
    id: section

    required property string key
    required property string icon
    required property string title
    property bool isExpanded: false
    property Component body

    objectName: "section:" + key
    spacing: 12

    ZTSectionHeader {
        objectName: "sectionHeader:" + section.key
        width: section.width
        icon: section.icon
        title: section.title
        isExpanded: section.isExpanded
        toggle: function () { section.isExpanded = !section.isExpanded }
    }

    Loader {
        objectName: "sectionBody:" + section.key
        width: section.width
        active: section.isExpanded
        visible: active
        sourceComponent: section.body
    }
}
