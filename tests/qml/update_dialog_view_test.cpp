// The update dialog's view over its logic with a fake URL opener.

#include "features/updates/desktop_update_dialog.h"

#include "support/recording_url_opener.h"

#include <gtest/gtest.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <memory>
#include <vector>

namespace zentrik {
namespace {

using testing::RecordingUrlOpener;

// Members are destroyed in reverse order, so the popup goes before the window, engine and dialog
// it was given.
struct UpdateDialogViewTest : ::testing::Test {
    RecordingUrlOpener opener;
    DesktopUpdateDialog dialog{opener};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> popup;

    void SetUp() override {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(1440, 900);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/App/UpdateDialog.qml")));
        // The dialog and parent are set as the popup is created, so its bindings see them from the
        // start. The parent item ties the popup to the window.
        popup.reset(
            component.createWithInitialProperties({{"dialog", QVariant::fromValue(&dialog)},
                                                   {"parent", QVariant::fromValue(window.contentItem())}}));
        // A failed load stops here with the QML error, and the test body does not run.
        ASSERT_TRUE(popup) << component.errorString().toStdString();
    }

    // Looks up by objectName below the popup's contentItem, because a popup is not itself an item
    // in the visual tree. Gives null when nothing matches.
    QQuickItem *item(const char *name) const {
        return popup->property("contentItem").value<QQuickItem *>()->findChild<QQuickItem *>(name);
    }
};

TEST_F(UpdateDialogViewTest, ReleaseNotesAreShownAsPlainText) {
    const QString html = "<b>Bold</b> <a href=\"https://evil.example\">link</a><img src=x>";
    dialog.show({"1.4.0", html, "https://example.org/a.dmg"});
    QQuickItem *notes = item("updateReleaseNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->property("text").toString(), html);
    // Equal text alone would also hold for a label that renders the markup, so the format is
    // checked too.
    EXPECT_EQ(notes->property("textFormat").toInt(), 0);  // Text.PlainText
    EXPECT_EQ(item("updateVersion")->property("text").toString(), "v1.4.0");
    EXPECT_TRUE(popup->property("visible").toBool());
}

TEST_F(UpdateDialogViewTest, DownloadOfAnAddressThatIsNotHttpsOpensNothing) {
    dialog.show({"1.4.0", "", "http://example.org/a.dmg"});
    // Invoked by name on the button, so no mouse event is needed.
    QMetaObject::invokeMethod(item("updateDialogDownload"), "pressed");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(popup->property("visible").toBool());
}

TEST_F(UpdateDialogViewTest, DownloadOpensTheAddressAndCloses) {
    dialog.show({"1.4.0", "", "https://example.org/a.dmg"});
    QMetaObject::invokeMethod(item("updateDialogDownload"), "pressed");
    // Comparing the whole list also proves that the address was opened just once.
    EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl("https://example.org/a.dmg")});
    EXPECT_FALSE(popup->property("visible").toBool());
}

}  // namespace
}  // namespace zentrik
