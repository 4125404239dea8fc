/*
 * Tests the update dialog with an opener that records addresses instead of starting a browser. A
 * test shows an update, then downloads or closes, and compares the dialog's state with what the
 * opener received. The dialog closes after a successful open, but stays open with one logged
 * warning when the address is refused or the open fails.
 */
#include "features/updates/desktop_update_dialog.h"
#include "support/log_capture.h"

#include "support/recording_url_opener.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentrik {
namespace {

using testing::RecordingUrlOpener;

const UpdateInfo update{"1.4.0", "<b>notes</b>", "https://example.org/a.dmg"};

TEST(DesktopUpdateDialogTest, ShowsTheUpdate) {
    RecordingUrlOpener opener;
    DesktopUpdateDialog dialog(opener);
    dialog.show(update);
    // The notes are expected in the state exactly as given, markup included.
    EXPECT_EQ(dialog.state(), (UpdateDialogState{true, "1.4.0", "<b>notes</b>"}));
}

TEST(DesktopUpdateDialogTest, DownloadOpensTheAddressAndCloses) {
    RecordingUrlOpener opener;
    DesktopUpdateDialog dialog(opener);
    dialog.show(update);
    dialog.download();
    EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl("https://example.org/a.dmg")});
    EXPECT_FALSE(dialog.state().open);
}

TEST(DesktopUpdateDialogTest, CloseOpensNothing) {
    RecordingUrlOpener opener;
    DesktopUpdateDialog dialog(opener);
    dialog.show(update);
    dialog.close();
    EXPECT_FALSE(dialog.state().open);
    EXPECT_TRUE(opener.opened.empty());
}

TEST(DesktopUpdateDialogTest, AnAddressThatIsNotHttpsIsNeverOpened) {
    for (const char *url : {"http://example.org/a.dmg", "file:///tmp/a.dmg", "https:///a.dmg", "not a url"}) {
        SCOPED_TRACE(url);
        RecordingUrlOpener opener;
        DesktopUpdateDialog dialog(opener);
        // Created anew for each address, so the comparison below sees exactly one warning per
        // refusal.
        testing::LogCapture log;
        dialog.show({"1.4.0", "", url});
        dialog.download();
        EXPECT_TRUE(opener.opened.empty());
        EXPECT_TRUE(dialog.state().open);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"WARNING [DesktopUpdateDialog] Failed to open download URL: "
                                           "Bad state: only https addresses with a host are opened"});
    }
}

TEST(DesktopUpdateDialogTest, AFailedOpenKeepsTheDialog) {
    RecordingUrlOpener opener;
    // The address itself is acceptable here, so the failure comes from the opener and the logged
    // reason differs from that of a refused address.
    opener.succeeds = false;
    DesktopUpdateDialog dialog(opener);
    testing::LogCapture log;
    dialog.show(update);
    dialog.download();
    EXPECT_TRUE(dialog.state().open);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"WARNING [DesktopUpdateDialog] Failed to open download URL: "
                                       "Bad state: the system could not open the address"});
}

}  // namespace
}  // namespace zentrik
