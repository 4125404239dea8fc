import QtQuick

// Buttons in one row, in the order given (a dialog's actions, a segmented
// choice): each as high as the tallest, so that an outlined button beside a
// filled one shares its height and its label's baseline.
Row {
    id: row

    readonly property real buttonHeight: {
        let tallest = 0
        for (let i = 0; i < children.length; ++i)
            tallest = Math.max(tallest, children[i].implicitHeight)
        return tallest
    }

    spacing: 12
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i)
            children[i].height = Qt.binding(() => row.buttonHeight)
    }
}
