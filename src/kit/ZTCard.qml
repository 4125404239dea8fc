import QtQuick
import Qt5Compat.GraphicalEffects

// A framed container. Solid: Surface-to-Raised-surface gradient with a Border
// outline. Glass: the `backdrop` item behind it shows blurred through a faint
// white fill, with a top highlight and an outline pulsing in Accent.
Item {
    id: card

    default property alias child: content.data
    property real padding: 24
    property bool isGlass: false
    // What lies behind a glass card (usually the page's ZTAnimatedBackground).
    property Item backdrop: null

    readonly property int radius: 16

    implicitWidth: content.childrenRect.width + 2 * padding
    implicitHeight: content.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: parent
        visible: !card.isGlass
        radius: card.radius
        border.width: 1
        border.color: AppTheme.border
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.surface }
            GradientStop { position: 1; color: AppTheme.raisedSurface }
        }
    }

    Loader {
        anchors.fill: parent
        active: card.isGlass
        sourceComponent: Item {
            id: glass

            Item {
                id: glassFill
                anchors.fill: parent
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: glassFill.width
                        height: glassFill.height
                        radius: card.radius
                    }
                }

                ShaderEffectSource {
                    id: behind
                    anchors.fill: parent
                    visible: false
                    sourceItem: card.backdrop
                    sourceRect: card.backdrop ? card.mapToItem(card.backdrop, 0, 0, card.width, card.height)
                                              : Qt.rect(0, 0, 0, 0)
                }
                GaussianBlur {
                    anchors.fill: parent
                    visible: card.backdrop !== null
                    source: behind
                    radius: 32
                    samples: 33
                    deviation: 16
                }
                Rectangle {
                    anchors.fill: parent
                    color: Qt.rgba(1, 1, 1, 0x0D / 255)
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
            }
            Rectangle {
                objectName: "glassOutline"
                anchors.fill: parent
                radius: card.radius
                color: "transparent"
                border.width: 1
                SequentialAnimation on border.color {
                    loops: Animation.Infinite
                    running: card.visible
                    ColorAnimation { from: AppTheme.withOpacity(AppTheme.accent, 0.1); to: AppTheme.withOpacity(AppTheme.accent, 0.2); duration: 3000 }
                    ColorAnimation { from: AppTheme.withOpacity(AppTheme.accent, 0.2); to: AppTheme.withOpacity(AppTheme.accent, 0.1); duration: 3000 }
                }
            }
        }
    }

    Item {
        id: content
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: card.height - 2 * card.padding
    }
}
