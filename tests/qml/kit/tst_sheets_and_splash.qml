import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    id: testCase
    name: "SheetsAndSplash"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component {
        id: sheetContent
        Item {
            property var sheet
            implicitHeight: 120
            Rectangle {
                objectName: "done"
                width: 100
                height: 40
                MouseArea { anchors.fill: parent; onClicked: sheet.closeWith("chosen") }
            }
        }
    }
    Component { id: splashComponent; ZTSplashScreen { width: 600; height: 600; Item {} } }

    function test_sheetResolvesWithItsValueOrNothing_data() {
        return [{ tag: "closed with a value", dismiss: false, result: "chosen" },
                { tag: "dismissed", dismiss: true, result: undefined }]
    }
    function test_sheetResolvesWithItsValueOrNothing(data) {
        let settled = false
        let result = "unset"
        ZTSheets.showZTSheet(testCase, sheetContent).then((value) => { settled = true; result = value })
        let done = null
        tryVerify(() => (done = findChild(testCase.Window.contentItem, "done")) !== null)
        waitForRendering(testCase)
        // Narrower than a sheet's widest: it spans the window.
        const sheet = findChild(testCase, "sheet")
        compare(sheet.width, 600)
        compare(sheet.x, 0)
        if (data.dismiss)
            keyClick(Qt.Key_Escape)
        else
            mouseClick(done)
        tryVerify(() => settled)
        compare(result, data.result)
    }

    function test_splashExitsOnlyAfterTheHoldAndWhenReady() {
        const splash = createTemporaryObject(splashComponent, testCase)
        splash.isReady = true
        verify(!splash.exitStarted)
        splash._holdFinished()
        verify(splash.exitStarted)
        verify(findChild(splash, "splashPicture") !== null)
        tryVerify(() => splash.showsOnlyChild)
        // Its picture, with the blurred copies' textures, is released.
        compare(findChild(splash, "splashPicture"), null)
    }

    function test_splashWaitsForReadiness() {
        const splash = createTemporaryObject(splashComponent, testCase)
        splash._holdFinished()
        verify(!splash.exitStarted)
        splash.isReady = true
        verify(splash.exitStarted)
    }
}
