/*
 * Checks RouteSetting, which keeps a source and a comma-separated destination list for one device
 * and turns them into library routes through a RoCoSession. A commit is releaseStale followed by
 * routeNew. The expected logs are built from made (calculate, reserve and program one route) and
 * released (destroy the route, then reset its destination to "default"). The fixture opens the
 * library session and clears the log before each test, so each check sees only routing calls, and
 * it destroys the setting before the session. The tests show that commits touch only changed
 * destinations, that names match regardless of case, and that a failure stops routing but not
 * releasing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RaisedError.h"
#include "RoutingFixture.h"
#include "rocout/RouteSetting.h"
#include "rocout/session/RoCoSession.h"

namespace {

using qvroco_test::Call;
using Log = std::vector<std::string>;

// The source is written bare and gains "/Dev1/" here, while the destination must already be
// qualified: calc("PulseWave0", "/Dev1/PFI0", 1) gives calculateRoute(s1, "/Dev1/PulseWave0",
// "/Dev1/PFI0", null) = 1.
std::string calc(const char* source, const char* destination, int route) {
  return std::string("calculateRoute(s1, \"/Dev1/") + source + "\", \"" + destination +
         "\", null) = " + std::to_string(route);
}
Log made(const char* source, const char* destination, int route) {
  const std::string n = std::to_string(route);
  return {calc(source, destination, route), "reserveRoute(s1, " + n + ")", "programRoute(s1, " + n + ")"};
}
Log released(const char* destination, int route) {
  return {"destroyRoute(s1, " + std::to_string(route) + ")",
          std::string("resetTerminal(s1, \"") + destination + "\", \"default\")"};
}
// Appends b to a copy of a, so expected call sequences read in order.
Log operator+(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class RouteSettingTest : public qvtest::RoutingFixture {
 protected:
  void SetUp() override {
    RoutingFixture::SetUp();
    // The session comes first because the setting is bound to it.
    session_.emplace();
    setting_.emplace(*session_, "Dev1");
    // Opens the library session now, so that the logs below hold only the routing calls.
    session_->validateTerminalURI("/Dev1/PFI0");
    calls();
  }
  void TearDown() override {
    // The setting is reset first because its destructor still destroys routes through the session.
    setting_.reset();
    session_.reset();
    RoutingFixture::TearDown();
  }

  void commit() {
    setting_->releaseStale();
    setting_->routeNew();
  }
  void commitWith(const char* source, const char* destinations) {
    setting_->setSource(source);
    setting_->setDestinations(destinations);
    commit();
  }

  std::optional<rocout::RoCoSession> session_;
  std::optional<rocout::RouteSetting> setting_;
};

TEST_F(RouteSettingTest, CommitRoutesOnceAndThenCallsNothing) {
  commitWith("PulseWave0", "PFI0");
  EXPECT_EQ(calls(), made("PulseWave0", "/Dev1/PFI0", 1));
  // Stage 3 follows calculate (stage 1), reserve (stage 2) and program.
  EXPECT_EQ(qvroco_test::routeStage(1), 3u);
  EXPECT_EQ(setting_->committedSource(), "/Dev1/PulseWave0");
  commit();
  EXPECT_EQ(calls(), Log{});
}

TEST_F(RouteSettingTest, CommitMakesOnlyTheNewDestinations) {
  commitWith("PulseWave0", "PFI0");
  calls();
  // Items are trimmed and empty ones dropped, leaving PFI0 and PFI1, and only PFI1 is new, so it
  // gets route 2.
  setting_->setDestinations(" PFI0 , ,PFI1 ,");
  commit();
  EXPECT_EQ(calls(), made("PulseWave0", "/Dev1/PFI1", 2));
  // Written as another device's path, a destination stays as it is.
  setting_->setDestinations("/Dev2/PFI0,PFI1");
  commit();
  // The release comes before the make because commit runs releaseStale first.
  EXPECT_EQ(calls(), released("/Dev1/PFI0", 1) + made("PulseWave0", "/Dev2/PFI0", 3));
}

TEST_F(RouteSettingTest, CommitReleasesOnlyWhatIsNoLongerWanted) {
  commitWith("PulseWave0", "PFI0,PFI1");
  calls();
  // pfi1 matches the committed PFI1, so route 2 stays and only PFI0 is released.
  setting_->setDestinations("pfi1");
  commit();
  EXPECT_EQ(calls(), released("/Dev1/PFI0", 1));
  EXPECT_EQ(qvroco_test::routeStage(2), 3u);

  setting_->setDestinations("PFI0, PFI1");
  commit();
  calls();
  setting_->setDestinations("");
  commit();
  // PFI0 was remade as route 3, and releases go in name order, not route order.
  EXPECT_EQ(calls(), released("/Dev1/PFI0", 3) + released("/Dev1/PFI1", 2));
}

TEST_F(RouteSettingTest, SourceChangeRemakesEveryRoute) {
  commitWith("PulseWave0", "PFI1,PFI0");
  calls();
  setting_->setSource("pulsewave0");  // the same terminal
  commit();
  EXPECT_EQ(calls(), Log{});

  setting_->setSource("PulseWave1");
  commit();
  // The old routes go first, then routes are made in name order, PFI0 before PFI1, although the
  // list was written PFI1,PFI0.
  EXPECT_EQ(calls(), released("/Dev1/PFI0", 1) + released("/Dev1/PFI1", 2) +
                         made("PulseWave1", "/Dev1/PFI0", 3) + made("PulseWave1", "/Dev1/PFI1", 4));

  // A blank source keeps no routes and clears the committed source.
  setting_->setSource("  ");
  commit();
  EXPECT_EQ(calls(), released("/Dev1/PFI0", 3) + released("/Dev1/PFI1", 4));
  EXPECT_EQ(setting_->committedSource(), "");
}

TEST_F(RouteSettingTest, RouteNewAloneKeepsAnExistingRouteUnderTheName) {
  commitWith("PulseWave0", "PFI0");
  calls();
  setting_->setSource("PulseWave1");
  // Without releaseStale, the route made for the new source is destroyed at once and route 1 stays
  // programmed.
  setting_->routeNew();
  EXPECT_EQ(calls(), made("PulseWave1", "/Dev1/PFI0", 2) + Log{"destroyRoute(s1, 2)"});
  EXPECT_EQ(qvroco_test::routeStage(1), 3u);
}

TEST_F(RouteSettingTest, FailedRouteIsDestroyedAndStopsTheCommit) {
  qvroco_test::failNextCall(Call::ReserveRoute, -77, 2);
  setting_->setSource("PulseWave0");
  setting_->setDestinations("PFI0,PFI1,PFI2");
  // The failure at route 2 destroys that route and stops the commit, so PFI2 is never calculated;
  // route 1 stays programmed, yet no source counts as committed.
  EXPECT_EQ(qvtest::raised([&] { commit(); }).code, -77);
  EXPECT_EQ(calls(),
            (made("PulseWave0", "/Dev1/PFI0", 1) +
             Log{calc("PulseWave0", "/Dev1/PFI1", 2), "reserveRoute(s1, 2)", "destroyRoute(s1, 2)"}));
  EXPECT_EQ(qvroco_test::routeStage(1), 3u);
  EXPECT_EQ(qvroco_test::routeStage(2), 0u);
  EXPECT_EQ(setting_->committedSource(), "");
}

TEST_F(RouteSettingTest, ReleasingIgnoresLibraryFailures) {
  commitWith("PulseWave0", "PFI0,PFI1");
  calls();
  // Each release call fails once, yet releaseAll goes on and drops both routes, leaving the
  // committed source as it was.
  qvroco_test::failNextCall(Call::DestroyRoute, -5);
  qvroco_test::failNextCall(Call::ResetTerminal, -6);
  EXPECT_NO_THROW(setting_->releaseAll());
  EXPECT_EQ(calls(), released("/Dev1/PFI0", 1) + released("/Dev1/PFI1", 2));
  EXPECT_EQ(setting_->committedSource(), "/Dev1/PulseWave0");
  // Nothing is left to release; the commit routes both again.
  setting_->releaseAll();
  EXPECT_EQ(calls(), Log{});
  setting_->routeNew();
  EXPECT_EQ(calls(), made("PulseWave0", "/Dev1/PFI0", 3) + made("PulseWave0", "/Dev1/PFI1", 4));
}

TEST_F(RouteSettingTest, DestructionDestroysRoutesWithoutResettingTerminals) {
  commitWith("PulseWave0", "PFI0,PFI1");
  calls();
  setting_.reset();
  // The order is not fixed, and no terminal is reset on destruction.
  EXPECT_THAT(calls(), ::testing::UnorderedElementsAre("destroyRoute(s1, 1)", "destroyRoute(s1, 2)"));
}

TEST_F(RouteSettingTest, NamesAreOneTerminalUnderFullCaseFolding) {
  // The literal is split so that the hex escape ends before the e, which is itself a hex digit.
  setting_->setDestinations(
      "STRASSE, straße,Stra\xC3\x9F"
      "e");
  // The three spellings fold to one name.
  EXPECT_EQ(setting_->destinations().size(), 1u);
  commitWith("PulseWave0", "straße");
  setting_->setDestinations("STRASSE");
  commit();
  // STRASSE matches the committed straße, so the second commit adds nothing to the log.
  EXPECT_EQ(calls(), made("PulseWave0", "/Dev1/straße", 1));
}

using RouteSettingWithoutLibrary = qvtest::RoutingFixture;

TEST_F(RouteSettingWithoutLibrary, FirstRouteFailsAndReleasingCallsNothing) {
  // With the library missing, routing fails at the first library use and leaves nothing to
  // release.
  qvdynlib_setLoadOverride("qvrocoapi.dll", nullptr);
  {
    rocout::RoCoSession session;
    rocout::RouteSetting setting(session, "Dev1");
    setting.setSource("PulseWave0");
    setting.setDestinations("PFI0");
    EXPECT_EQ(qvtest::raised([&] { setting.routeNew(); }).code, -52005);
    EXPECT_NO_THROW(setting.releaseAll());
    EXPECT_EQ(setting.committedSource(), "");
  }
  EXPECT_EQ(calls(), Log{});
}

}  // namespace
