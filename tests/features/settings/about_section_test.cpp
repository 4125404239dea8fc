/*
 * Drives the about section with an update check that can be held, released or made to fail, and
 * with an opener that records addresses instead of opening them. startUpdateCheck() calls the
 * check, which waits at its gate and then answers; the section turns the answer into a text and a
 * download address. While the gate is open the whole path finishes inside the call, so most tests
 * look at the state right afterwards without an event loop. The check and the opener belong to the
 * fixture and are shared by the sections a test makes.
 */
#include "features/settings/about_section.h"

#include "support/operation_gate.h"
#include "support/recording_url_opener.h"

#include <gtest/gtest.h>

#include <memory>

namespace zentrik {
namespace {

using Status = UpdateCheckResult::Status;

// Answers the set result, after the gate lets it go.
class FakeUpdateCheck {
public:
    QCoro::Task<UpdateCheckResult> operator()() {
        // Counted before the gate, so a check that is still held is counted too.
        ++checks;
        co_await gate.enter();
        co_return result;
    }
    // A test that sets nothing gets the answer "up to date".
    UpdateCheckResult result{Status::noUpdate, std::nullopt, {}};
    testing::OperationGate gate;
    int checks = 0;
};

class AboutSectionTest : public ::testing::Test {
protected:
    // Returned as a pointer so that a test can destroy the section while a check is still waiting.
    std::unique_ptr<AboutSection> makeSection() {
        return std::make_unique<AboutSection>(
            AboutSection::Services{.checkForUpdate = [this] { return check(); },
                                   .urlOpener = opener,
                                   .versionText = QStringLiteral("1.2.3 (45)"),
                                   .homepageUrl = QStringLiteral("https://zentrik.app")});
    }
    UpdateCheckResult available(const QString &url) {
        return {
            Status::updateAvailable, UpdateInfo{QStringLiteral("1.3.0"), QStringLiteral("Notes"), url}, {}};
    }

    FakeUpdateCheck check;
    testing::RecordingUrlOpener opener;
};

TEST_F(AboutSectionTest, ShowsEachOutcomeOfACheck) {
    struct Case {
        const char *name;
        UpdateCheckResult result;
        QString text;
        QString downloadUrl;
    };
    const std::vector<Case> cases{
        {"newer", available("https://zentrik.app/download/1.3.0.dmg"), "Update available: v1.3.0",
         "https://zentrik.app/download/1.3.0.dmg"},
        {"up to date", {Status::noUpdate, std::nullopt, {}}, "Zentrik is up to date.", ""},
        {"failed",
         {Status::checkFailed, std::nullopt, "HTTP status 404"},
         "Could not check for updates.",
         ""},
        // Only https addresses are ever opened.
        {"plain http download", available("http://zentrik.app/x.dmg"), "Update available: v1.3.0", ""},
        {"script download", available("javascript:alert(1)"), "Update available: v1.3.0", ""},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new section for each case, so that no text or address is left from the case before.
        auto section = makeSection();
        check.result = entry.result;
        section->startUpdateCheck();
        EXPECT_FALSE(section->state().isChecking);
        EXPECT_EQ(section->state().resultText, entry.text);
        EXPECT_EQ(section->state().downloadUrl, entry.downloadUrl);
        EXPECT_EQ(section->state().versionText, "1.2.3 (45)");
        // Called for every case, also for those with an empty download address. The single opened
        // address after the loop shows that these opened nothing.
        section->openDownload();
    }
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl("https://zentrik.app/download/1.3.0.dmg"));
}

TEST_F(AboutSectionTest, AFailingCheckSaysItCouldNotCheck) {
    auto section = makeSection();
    // The gate throws before the check can answer. The section has to catch this, end its busy
    // state and show the same text as for a checkFailed answer.
    check.gate.failWith(std::runtime_error("socket closed"));
    section->startUpdateCheck();
    EXPECT_FALSE(section->state().isChecking);
    EXPECT_EQ(section->state().resultText, "Could not check for updates.");
}

TEST_F(AboutSectionTest, OneCheckRunsAtATimeAndANewCheckClearsTheLastResult) {
    auto section = makeSection();
    section->startUpdateCheck();
    ASSERT_EQ(section->state().resultText, "Zentrik is up to date.");

    check.gate.hold();
    section->startUpdateCheck();
    section->startUpdateCheck();
    // One finished check and one held check make 2; the third start came while the second was
    // waiting and was ignored.
    EXPECT_EQ(check.checks, 2);
    EXPECT_TRUE(section->state().isChecking);
    EXPECT_EQ(section->state().resultText, "");
    check.gate.release();
    EXPECT_FALSE(section->state().isChecking);
}

TEST_F(AboutSectionTest, AResultAfterTheSectionClosedIsDropped) {
    check.gate.hold();
    auto section = makeSection();
    section->startUpdateCheck();
    // The section goes while its check waits at the gate. The release then resumes the check with
    // no section left to take the answer, and the test passes if that does no harm.
    section.reset();
    check.gate.release();
    EXPECT_EQ(check.checks, 1);
}

TEST_F(AboutSectionTest, OpensTheHomepageOnlyWhenItIsHttps) {
    makeSection()->openHomepage();
    AboutSection unsafe({.checkForUpdate = [this] { return check(); },
                         .urlOpener = opener,
                         .versionText = {},
                         .homepageUrl = QStringLiteral("file:///etc/passwd")});
    unsafe.openHomepage();
    // One address in total: the homepage of the first section. The file address added none.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl("https://zentrik.app"));
}

}  // namespace
}  // namespace zentrik
