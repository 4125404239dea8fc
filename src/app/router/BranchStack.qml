pragma ComponentBehavior: Bound
import QtQuick
import Zt.Router

// The page stack of one branch: one page per row of its navigator. Pages
// whose key is unchanged stay alive with their state; the top page is shown,
// entering with its route's transition. A branch never shown builds no page.
Item {
    id: stack

    required property BranchNavigator navigator
    // Handed to every page, which navigates through it.
    required property Router router
    // Page name → component URL (RouterOutlet's page table).
    required property var pageSource

    // The pages are built when the stack is first shown, then kept.
    property bool _built: false

    clip: true
    onVisibleChanged: if (visible) _built = true
    Component.onCompleted: _built = visible

    Repeater {
        model: stack._built ? stack.navigator : null

        Item {
            id: page

            required property int index
            required property string key
            required property string page
            required property int transition
            required property var parameters
            required property bool isTop

            objectName: "page:" + key
            width: stack.width
            height: stack.height
            // Covered pages keep their state but take no input and draw nothing.
            visible: isTop || entering.running
            enabled: isTop

            Loader {
                anchors.fill: parent
                Component.onCompleted: setSource(stack.pageSource(page.page),
                                                 { pageKey: page.key, parameters: page.parameters,
                                                   router: stack.router })
            }

            // 0: the platform's default, 1: slide-fade, 2: slide-up.
            ParallelAnimation {
                id: entering
                NumberAnimation {
                    target: page
                    property: page.transition === 2 ? "y" : "x"
                    from: page.transition === 2 ? stack.height : stack.width * 0.05
                    to: 0
                    duration: 300
                    easing.type: Easing.InOutCubic
                }
                NumberAnimation {
                    target: page
                    property: "opacity"
                    from: page.transition === 2 ? 1 : 0
                    to: 1
                    duration: 300
                    easing.type: Easing.InOutCubic
                }
            }
            Component.onCompleted: if (index > 0 && transition !== 0) entering.start()
        }
    }
}
