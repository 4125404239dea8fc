import QtQuick
import QtTest
import Zentrik.App

TestCase {
    name: "MainPage"
    width: 400
    height: 300
    when: windowShown

    Component {
        id: mainPage
        Main {}
    }

    function test_pageShowsTheTitleOverApp() {
        const page = createTemporaryObject(mainPage, this, { width: 400, height: 300 })
        verify(page !== null)
        compare(page.color, Qt.color("#0D0D0F"))
        compare(App.desktop, true)
        compare(findChild(page, "mainTitle").text, "Zentrik")
    }
}
