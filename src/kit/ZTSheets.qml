pragma Singleton
import QtQuick

// Opens sheets of the kit.
QtObject {
    id: sheets

    readonly property Component _sheet: Component { ZTSheet {} }

    // Opens a bottom sheet over the window of `place` with `content` below the
    // drag handle (a content with a `sheet` property receives the sheet and
    // closes it with sheet.closeWith(value)). Resolves with that value, or with
    // undefined when the sheet is dismissed.
    function showZTSheet(place, content) {
        return new Promise((resolve) => {
            const sheet = _sheet.createObject(place, { content: content })
            sheet.finished.connect((hasResult, result) => {
                resolve(hasResult ? result : undefined)
                Qt.callLater(sheet.destroy)
            })
            sheet.open()
        })
    }
}
