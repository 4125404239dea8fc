import QtQuick
import Zentrik.Widgets
import Zentrik.Settings

// The logo, name and version, the homepage link and, on the desktop, the
// update check with its result.
Column {
    id: body

    required property bool desktop
    // Made with the body, destroyed with it: collapsing forgets the result.
    readonly property AboutSection section: SettingsScreenServices.createAboutSection(body)
    readonly property var aboutState: section ? section.state : null

    spacing: 12

    Row {
        objectName: "aboutTitleRow"
        spacing: 12

        Image {
            width: 48
            height: 48
            source: "qrc:/assets/images/splash_logo.png"
            fillMode: Image.PreserveAspectFit
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                text: "Zentrik"
                textFormat: Text.PlainText
                font: AppTheme.headlineSmall
                color: AppTheme.text
            }
            Text {
                objectName: "versionText"
                text: body.aboutState && body.aboutState.versionText !== ""
                      ? "Version " + body.aboutState.versionText : "Loading..."
                textFormat: Text.PlainText
                font: AppTheme.labelMedium
                color: AppTheme.labelMediumColor
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: body.section.openHomepage() }
        Accessible.role: Accessible.Link
        Accessible.name: "Zentrik homepage"
    }

    Text {
        objectName: "homepageLink"
        text: body.section ? body.section.homepageUrl : ""
        textFormat: Text.PlainText
        font.family: AppTheme.bodyLarge.family
        font.pixelSize: AppTheme.bodyLarge.pixelSize
        font.underline: true
        color: AppTheme.accent
        Accessible.role: Accessible.Link
        Accessible.name: text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: body.section.openHomepage() }
    }

    ZTButton {
        objectName: "checkForUpdatesButton"
        visible: body.desktop
        variant: ZTButtonVariant.Secondary
        icon: "refresh"
        label: body.aboutState && body.aboutState.isChecking ? "Checking..." : "Check for Updates"
        isLoading: body.aboutState !== null && body.aboutState.isChecking
        onPressed: body.section.startUpdateCheck()
    }

    Text {
        objectName: "updateResult"
        visible: body.desktop && text !== ""
        readonly property bool isLink: body.aboutState !== null && body.aboutState.downloadUrl !== ""
        text: body.aboutState ? body.aboutState.resultText : ""
        textFormat: Text.PlainText
        font.family: AppTheme.bodyLarge.family
        font.pixelSize: AppTheme.bodyLarge.pixelSize
        font.underline: isLink
        color: isLink ? AppTheme.success : AppTheme.secondaryText
        Accessible.role: isLink ? Accessible.Link : Accessible.StaticText
        Accessible.name: text
        HoverHandler { enabled: parent.isLink; cursorShape: Qt.PointingHandCursor }
        TapHandler { enabled: parent.isLink; onTapped: body.section.openDownload() }
    }
}
