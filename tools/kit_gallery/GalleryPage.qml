import QtQuick
import Zentrik.Widgets

// One gallery page: a title and its samples laid out in a flow.
Item {
    id: page

    property string title
    default property alias samples: flow.data

    Text {
        id: heading
        x: 32
        y: 24
        text: page.title
        font: AppTheme.headlineLarge
        color: AppTheme.text
    }
    Flow {
        id: flow
        x: 32
        y: heading.y + heading.height + 24
        width: page.width - 64
        spacing: 32
    }
}
