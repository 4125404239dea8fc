/*
 * Pins the route tables of both variants and the router's behaviour over them. matchLocation turns
 * a path into a branch and the stack of pages from the branch's root down to the target, and
 * Router keeps one such stack for each branch while one branch is current. The table tests check
 * the matching without a router; the later ones drive go(), goBranch() and pop() and compare page
 * keys, since a key is the page's own path. Going to a location within a branch rebuilds only the
 * part of the stack that differs, which the navigator's row signals show.
 */
#include "app/router/app_routes.h"
#include "router/match.h"
#include "router/router.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zentrik {
namespace {

using zt::router::matchLocation;
using zt::router::Router;
using zt::router::Transition;

struct ExpectedPage {
    QString key;
    QString desktopPage;
    QString mobilePage;
};

struct LocationCase {
    QString location;
    int branch;  // -1: no route
    std::vector<ExpectedPage> pages;
    std::optional<QString> id;
};

// Both variants share keys and depth and differ only in the page shown. For /songs/x the desktop
// has desktopSongs under both keys, while mobile puts songEditor over songs. A trailing slash is
// dropped (/songs/ gives the key /songs), and an unknown last segment, as in /songs/x/y, makes the
// whole path match nothing.
const std::vector<LocationCase> locationCases = {
    {"/metronome", 0, {{"/metronome", pages::metronome, pages::metronome}}, {}},
    {"/metronome/live",
     0,
     {{"/metronome", pages::metronome, pages::metronome}, {"/metronome/live", pages::live, pages::live}},
     {}},
    {"/songs", 1, {{"/songs", pages::desktopSongs, pages::songs}}, {}},
    {"/songs/x",
     1,
     {{"/songs", pages::desktopSongs, pages::songs}, {"/songs/x", pages::desktopSongs, pages::songEditor}},
     "x"},
    {"/songs/x/live",
     1,
     {{"/songs", pages::desktopSongs, pages::songs},
      {"/songs/x", pages::desktopSongs, pages::songEditor},
      {"/songs/x/live", pages::live, pages::live}},
     "x"},
    {"/setlists", 2, {{"/setlists", pages::desktopSetlists, pages::setlists}}, {}},
    {"/setlists/7",
     2,
     {{"/setlists", pages::desktopSetlists, pages::setlists},
      {"/setlists/7", pages::desktopSetlists, pages::setlistEditor}},
     "7"},
    {"/setlists/7/live",
     2,
     {{"/setlists", pages::desktopSetlists, pages::setlists},
      {"/setlists/7", pages::desktopSetlists, pages::setlistEditor},
      {"/setlists/7/live", pages::live, pages::live}},
     "7"},
    {"/settings", 3, {{"/settings", pages::desktopSettings, pages::settings}}, {}},
    {"/songs/", 1, {{"/songs", pages::desktopSongs, pages::songs}}, {}},
    {"/", -1, {}, {}},
    {"/foo", -1, {}, {}},
    {"/songs/x/y", -1, {}, {}},
};

TEST(AppRoutesTest, MatchLocationInBothVariants) {
    for (const bool mobile : {false, true}) {
        const auto routes = mobile ? mobileRoutes() : desktopRoutes();
        for (const LocationCase &c : locationCases) {
            SCOPED_TRACE((mobile ? "mobile " : "desktop ") + c.location.toStdString());
            const auto match = matchLocation(routes, c.location);
            if (c.branch < 0) {
                EXPECT_FALSE(match.has_value());
                continue;
            }
            ASSERT_TRUE(match.has_value());
            EXPECT_EQ(match->branch, c.branch);
            // Stops the test on a different depth, because the loop below indexes both lists and
            // back() needs at least one page.
            ASSERT_EQ(match->pages.size(), c.pages.size());
            for (std::size_t i = 0; i < c.pages.size(); ++i) {
                EXPECT_EQ(match->pages[i].key, c.pages[i].key);
                EXPECT_EQ(match->pages[i].page, mobile ? c.pages[i].mobilePage : c.pages[i].desktopPage);
            }
            const auto &parameters = match->pages.back().parameters;
            // A live page inherits the id of the item below it: for /songs/x/live the last page
            // carries x. Without an id, nullopt is compared, as at() must not be called for a
            // missing key.
            EXPECT_EQ(parameters.contains("id") ? std::optional(parameters.at("id")) : std::nullopt, c.id);
        }
    }
}

TEST(AppRoutesTest, LivePagesSlideFadeOnTheDesktopAndSlideUpOnMobile) {
    EXPECT_EQ(matchLocation(desktopRoutes(), "/songs/x/live")->pages.back().transition,
              Transition::slideFade);
    // Mobile uses three transitions by depth: the list has the platform's default, the item slides
    // and fades, and live slides up.
    EXPECT_EQ(matchLocation(mobileRoutes(), "/songs/x/live")->pages.back().transition, Transition::slideUp);
    EXPECT_EQ(matchLocation(mobileRoutes(), "/songs/x")->pages.back().transition, Transition::slideFade);
    EXPECT_EQ(matchLocation(mobileRoutes(), "/songs")->pages.back().transition, Transition::platformDefault);
}

TEST(AppRoutesTest, LiveLocationsEndWithLive) {
    EXPECT_TRUE(isLiveLocation("/metronome/live"));
    EXPECT_TRUE(isLiveLocation("/songs/x/live"));
    EXPECT_FALSE(isLiveLocation("/songs/x"));
    EXPECT_FALSE(isLiveLocation("/metronome"));
}

// The active item's id matters only in the songs and setlists sections, and there the location has
// to name an item as well. Either one alone gives no path, so Play cannot open live for an item
// that is left over or not yet shown.
TEST(AppRoutesTest, PlayButtonLivePath) {
    struct Case {
        AppBranch branch;
        QString location;
        std::optional<QString> activeItemId;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {AppBranch::metronome, "/metronome", {}, "/metronome/live"},
        {AppBranch::settings, "/settings", "s1", "/metronome/live"},
        {AppBranch::songs, "/songs", "s1", std::nullopt},             // an active song left over from before
        {AppBranch::songs, "/songs/s1", std::nullopt, std::nullopt},  // editor not yet showing it
        {AppBranch::songs, "/songs/s1", "s1", "/songs/s1/live"},
        {AppBranch::setlists, "/setlists", "l1", std::nullopt},
        {AppBranch::setlists, "/setlists/l1", std::nullopt, std::nullopt},
        {AppBranch::setlists, "/setlists/l1", "l1", "/setlists/l1/live"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        EXPECT_EQ(livePath(c.branch, c.location, c.activeItemId), c.expected);
    }
}

QStringList stackOf(const Router &router, int branch) {
    QStringList keys;
    for (const auto &page : router.navigator(branch)->pages()) keys << page.key;
    return keys;
}

TEST(AppRoutesTest, RouterStartsAtTheMetronomeWithEveryBranchAtItsRoot) {
    Router router(desktopRoutes(), initialLocation);
    EXPECT_EQ(router.state().location, "/metronome");
    EXPECT_EQ(router.state().branch, 0);
    // The destinations are in branch order, so the index serves for both; each stack holds just
    // its root.
    for (int branch = 0; branch < 4; ++branch)
        EXPECT_EQ(stackOf(router, branch), QStringList{navigationDestinations[branch].path});
}

TEST(AppRoutesTest, EachBranchKeepsItsLocation) {
    Router router(desktopRoutes(), initialLocation);
    router.go("/songs/a");
    router.go("/setlists/b");
    EXPECT_EQ(router.state().branch, 2);
    // Going back to a branch restores the stack it had, item included, rather than its root.
    router.goBranch(1);
    EXPECT_EQ(router.state().location, "/songs/a");
    EXPECT_EQ(stackOf(router, 1), (QStringList{"/songs", "/songs/a"}));
    router.goBranch(2);
    EXPECT_EQ(router.state().location, "/setlists/b");
    router.goBranch(0);
    EXPECT_EQ(router.state().location, "/metronome");
}

TEST(AppRoutesTest, GoBranchToTheCurrentBranchIsANoOp) {
    Router router(desktopRoutes(), "/songs/a");
    int changes = 0;
    QObject::connect(&router, &Router::stateChanged, [&] { ++changes; });
    // /songs/a already lies in branch 1, so there is neither a signal nor a return to the branch's
    // root.
    router.goBranch(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(router.state().location, "/songs/a");
}

TEST(AppRoutesTest, AnotherItemReplacesOnlyTheLastPage) {
    Router router(desktopRoutes(), "/songs/a");
    auto *navigator = router.navigator(1);
    std::vector<std::pair<int, int>> removed, inserted;
    QObject::connect(navigator, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex &, int first, int last) { removed.emplace_back(first, last); });
    QObject::connect(navigator, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) { inserted.emplace_back(first, last); });
    router.go("/songs/b");
    EXPECT_EQ(stackOf(router, 1), (QStringList{"/songs", "/songs/b"}));
    // Row 0 is the shared /songs page and stays; row 1 is taken out for /songs/a and put in again
    // for /songs/b.
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(AppRoutesTest, EnteringLiveKeepsThePagesBelowIt) {
    Router router(desktopRoutes(), "/songs/a");
    int removedRows = 0;
    QObject::connect(router.navigator(1), &QAbstractItemModel::rowsRemoved, [&] { ++removedRows; });
    router.go("/songs/a/live");
    EXPECT_EQ(stackOf(router, 1), (QStringList{"/songs", "/songs/a", "/songs/a/live"}));
    // The live page is added as row 2 without removing a row, so the two pages below are not
    // rebuilt.
    EXPECT_EQ(removedRows, 0);
}

TEST(AppRoutesTest, PopFromALivePageReturnsToItsItem) {
    Router router(desktopRoutes(), "/setlists/b/live");
    // Started three pages deep, the branch allows two pops; the third finds only the root, changes
    // nothing and returns false.
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.state().location, "/setlists/b");
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.state().location, "/setlists");
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(router.state().location, "/setlists");
}

TEST(AppRoutesTest, GoToAnotherBranchLocationSwitchesBranch) {
    Router router(desktopRoutes(), "/songs/a");
    router.go("/metronome/live");
    EXPECT_EQ(router.state().branch, 0);
    EXPECT_EQ(stackOf(router, 0), (QStringList{"/metronome", "/metronome/live"}));
    EXPECT_EQ(stackOf(router, 1), (QStringList{"/songs", "/songs/a"}));
}

TEST(AppRoutesTest, AnUnmatchedPathShowsTheErrorPageAndKeepsTheStacks) {
    Router router(desktopRoutes(), "/songs/a");
    router.go("/songs/a/y");
    EXPECT_TRUE(router.state().unmatched);
    // The location shows the failed path though the stack does not contain it. pop() then only
    // leaves the error page: the top of the branch is still /songs/a and is not popped itself.
    EXPECT_EQ(router.state().location, "/songs/a/y");
    EXPECT_EQ(stackOf(router, 1), (QStringList{"/songs", "/songs/a"}));
    EXPECT_TRUE(router.pop());
    EXPECT_FALSE(router.state().unmatched);
    EXPECT_EQ(router.state().location, "/songs/a");

    // A start location gets no special treatment: / matches no route and gives the error page.
    Router atStart(desktopRoutes(), "/");
    EXPECT_TRUE(atStart.state().unmatched);
}

}  // namespace
}  // namespace zentrik
