/*
 * Checks RoCoSession against the routing test library, whose call log, injected failures, route
 * stages and terminal tables are driven through qvroco_test and reset by RoutingFixture around
 * each test. When the library or one of its entry points is missing, each operation that needs it
 * throws -52005 with qvdynlib detail in the error JSON, while the container calls answer as for an
 * empty container. When the library is present, its sessions are created on first use, one for
 * route calls and one for device reset, and destroyed in creation order with the RoCoSession.
 * Library error codes are rethrown with the failing call and its message, a positive status
 * passes, and terminals are read through the guarded container protocol.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaisedError.h"
#include "RoutingFixture.h"
#include "errors/Exception.h"
#include "rocout/session/RoCoSession.h"
#include "rocout/session/TerminalEnumeration.h"

namespace {

using qvroco_test::Call;
using qvroco_test::Terminal;
using rocout::RoCoSession;
using Log = std::vector<std::string>;

using RoCoSessionTest = qvtest::RoutingFixture;

// Runs call and renders a qverr::Exception as its code, a space and its JSON, e.g. "-52005 {...}";
// any other exception type passes through, and a call that returns gives "nothing thrown".
std::string thrownJson(auto&& call) {
  try {
    call();
  } catch (const qverr::Exception& e) {
    return std::to_string(e.code()) + " " + e.json();
  }
  return "nothing thrown";
}

// Lets a test match one JSON member without fixing the whole message.
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The enumeration protocol: container in a guard, begin, then name and step until the end.
std::vector<std::string> terminalNames(rocout::RoCoSessionInterface& session, const char* device,
                                       const std::vector<std::string>& attributes = {}) {
  std::vector<std::string> names;
  // No explicit destroy appears here, yet the logs in EnumeratesTerminalsWithTheirAttributes show
  // TerminalContainer_destroy right after each walk.
  rocout::TerminalContainerGuard guard(session,
                                       session.getTerminalNamesAndAttributesForDevice(device, attributes));
  for (rocout::TerminalIterator it = session.terminalContainerBegin(guard.container());
       !session.terminalIteratorIsEnd(guard.container(), it); session.terminalIteratorNext(&it)) {
    // Each name is read while the iterator still points at that terminal.
    names.push_back(rocout::TerminalIteratorRef(session, guard.container(), it).getName());
  }
  return names;
}

TEST_F(RoCoSessionTest, MissingLibraryFailsEachOperationThatNeedsIt) {
  // A null mapping for qvrocoapi.dll leaves the library unavailable to every session made in this
  // block.
  qvdynlib_setLoadOverride("qvrocoapi.dll", nullptr);
  {
    RoCoSession session;
    // The second operation must fail with the same code and detail as the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string thrown = thrownJson([&] { session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr); });
      EXPECT_TRUE(thrown.starts_with("-52005 ")) << thrown;
      EXPECT_TRUE(contains(thrown, R"("qvdynlib_debug")")) << thrown;
    }
    // Device reset, enumeration, URI comparison and attribute reads also raise -52005 when the
    // library is absent.
    EXPECT_EQ(qvtest::raised([&] { session.initiateDeviceReset("Dev1"); }).code, -52005);
    EXPECT_EQ(qvtest::raised([&] { session.getTerminalNamesAndAttributesForDevice("Dev1", {}); }).code,
              -52005);
    EXPECT_EQ(qvtest::raised([&] { session.areTerminalURIsEqual("/a/b", "/a/b"); }).code, -52005);
    EXPECT_EQ(
        qvtest::raised([&] { session.terminalIteratorGetStringAttribute(nullptr, nullptr, "name"); }).code,
        -52005);
    // No container can exist; the container calls answer as for an empty one.
    EXPECT_EQ(session.terminalContainerBegin(nullptr), nullptr);
    EXPECT_TRUE(session.terminalIteratorIsEnd(nullptr, nullptr));
    // Any non-null value works here; &session only makes the reset to nullptr visible.
    rocout::TerminalIterator it = &session;
    session.terminalIteratorNext(&it);
    EXPECT_EQ(it, nullptr);
    session.terminalContainerDestroy(nullptr);
  }
  // No library call was logged, since no library session could be created.
  EXPECT_EQ(calls(), Log{});
}

TEST_F(RoCoSessionTest, MissingEntryPointFailsTheFirstOperationNamingIt) {
  // This mapping loads a library build that lacks qvrocoapi_showRoute, which the expected JSON
  // names as the missing symbol for resetTerminal.
  qvdynlib_setLoadOverride("qvrocoapi.dll", "qvrocoapi_noshowroute");
  RoCoSession session;
  const std::string thrown = thrownJson([&] { session.resetTerminal("/Dev1/PFI0", "default"); });
  EXPECT_TRUE(thrown.starts_with("-52005 ")) << thrown;
  EXPECT_TRUE(contains(thrown, R"("qvdynlib_symbol":"qvrocoapi_showRoute")")) << thrown;
  // Once the missing symbol is reported, calculateRoute also fails with -52005, although its own
  // entry point is not named.
  EXPECT_EQ(qvtest::raised([&] { session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr); }).code, -52005);
}

TEST_F(RoCoSessionTest, LibrarySessionsAreMadeOnFirstUseAndDestroyedWithTheSession) {
  {
    RoCoSession session;
    EXPECT_EQ(calls(), Log{});
    EXPECT_EQ(session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr), 1u);
    // Device reset runs on a second library session, s2, created at this first reset call, while
    // route calls stay on s1.
    session.initiateDeviceReset("Dev1");
    session.reserveRoute(1);
    session.programRoute(1);
    session.unprogramRoute(1);
    session.unreserveRoute(1);
    session.completeDeviceReset("Dev1");
    // Route numbers come from one counter in the library, so the reset-terminal route gets 2 after
    // route 1.
    EXPECT_EQ(session.calculateResetTerminal("/Dev1/PFI0", "default"), 2u);
    int first = 0, second = 0;
    // Both output pointers are passed, but the log records only the session.
    session.destroyImmediateRoute(&first, &second);
    session.destroyRoute(1);
    EXPECT_EQ(qvroco_test::openSessions(), 2u);
  }
  // At the end of the block the library sessions are destroyed, s1 before s2, after all route
  // calls.
  EXPECT_EQ(calls(), (Log{
                         "createSession() = s1",
                         R"(calculateRoute(s1, "/Dev1/A", "/Dev1/B", null) = 1)",
                         "createSession() = s2",
                         R"(initiateDeviceReset(s2, "Dev1"))",
                         "reserveRoute(s1, 1)",
                         "programRoute(s1, 1)",
                         "unprogramRoute(s1, 1)",
                         "unreserveRoute(s1, 1)",
                         R"(completeDeviceReset(s2, "Dev1"))",
                         R"(calculateResetTerminal(s1, "/Dev1/PFI0", "default") = 2)",
                         "destroyImmediateRoute(s1)",
                         "destroyRoute(s1, 1)",
                         "destroySession(s1)",
                         "destroySession(s2)",
                     }));
  EXPECT_EQ(qvroco_test::openSessions(), 0u);
}

TEST_F(RoCoSessionTest, LibraryErrorsAreThrownWithItsDescriptionAndWarningsDropped) {
  RoCoSession session;
  // A failed session creation leaves the handle unset; the next operation tries again.
  qvroco_test::failNextCall(Call::CreateSession, -7);
  // CreateSession failing with -7 surfaces as -7 from the first operation.
  EXPECT_EQ(qvtest::raised([&] { session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr); }).code, -7);
  // The retry creates the session and gets route 1.
  const uint32_t route = session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr);

  // Programming a route that is still at stage 1 is refused with -89102, and the JSON names the
  // library call and keeps its message verbatim.
  EXPECT_EQ(thrownJson([&] { session.programRoute(route); }),
            "-89102 "
            R"({"qvrocoapi_error":{"call":"qvrocoapi_programRoute",)"
            R"("message":"route 1 is at stage 1, not 2"}})");
  // The third argument ties the injected failure to this route, and the failed reserve leaves the
  // route at stage 1.
  qvroco_test::failNextCall(Call::ReserveRoute, -12345, route);
  EXPECT_EQ(thrownJson([&] { session.reserveRoute(route); }),
            "-12345 "
            R"({"qvrocoapi_error":{"call":"qvrocoapi_reserveRoute","message":"injected failure"}})");
  EXPECT_EQ(qvroco_test::routeStage(route), 1u);

  // 0x3FFA1234 is positive, so this status counts as a warning: nothing is thrown and the reserve
  // takes effect, moving the route to stage 2.
  qvroco_test::failNextCall(Call::ReserveRoute, 0x3FFA1234);
  EXPECT_NO_THROW(session.reserveRoute(route));
  EXPECT_EQ(qvroco_test::routeStage(route), 2u);
  EXPECT_EQ(qvtest::raised([&] { session.destroyRoute(99); }).code, -89101);
}

TEST_F(RoCoSessionTest, EnumeratesTerminalsWithTheirAttributes) {
  // PFI0 carries a string and a bool attribute, the default Terminal has no name text, and
  // PXI_Trig0 has no attributes.
  qvroco_test::setDeviceTerminals("Dev1", {Terminal{"PFI0", {{"kind", "pfi"}}, {{"exportable", true}}},
                                           Terminal{}, Terminal{"PXI_Trig0"}});
  // Dev2 is known but empty, while Dev9 below was never set and raises -89103.
  qvroco_test::setDeviceTerminals("Dev2", {});
  RoCoSession session;
  // A null "name" text gives the empty name.
  EXPECT_EQ(terminalNames(session, "Dev1"), (Log{"PFI0", "", "PXI_Trig0"}));
  EXPECT_EQ(terminalNames(session, "Dev2", {"kind", "exportable"}), Log{});
  // Both walks share s1, and each container is destroyed before the next one is requested.
  EXPECT_EQ(calls(), (Log{
                         "createSession() = s1",
                         R"(getTerminalNamesAndAttributesForDevice(s1, "Dev1", {}) = c1)",
                         "TerminalContainer_destroy(c1)",
                         R"(getTerminalNamesAndAttributesForDevice(s1, "Dev2", {"kind", "exportable"}) = c2)",
                         "TerminalContainer_destroy(c2)",
                     }));

  rocout::TerminalContainerGuard guard(session,
                                       session.getTerminalNamesAndAttributesForDevice("Dev1", {"kind"}));
  const rocout::TerminalIterator first = session.terminalContainerBegin(guard.container());
  // Only kind was requested, yet exportable still reads as true.
  EXPECT_STREQ(session.terminalIteratorGetStringAttribute(guard.container(), first, "kind"), "pfi");
  EXPECT_TRUE(session.terminalIteratorGetBoolAttribute(guard.container(), first, "exportable"));
  // An attribute that the terminal lacks raises -89104.
  EXPECT_EQ(
      qvtest::raised([&] { session.terminalIteratorGetBoolAttribute(guard.container(), first, "x"); }).code,
      -89104);
  EXPECT_EQ(qvtest::raised([&] { session.getTerminalNamesAndAttributesForDevice("Dev9", {}); }).code, -89103);

  // URI checks ignore letter case: /dev1/pfi0 matches PFI0 on Dev1, while PFI7 is not a Dev1
  // terminal.
  EXPECT_TRUE(session.validateTerminalURI("/dev1/pfi0"));
  EXPECT_FALSE(session.validateTerminalURI("/Dev1/PFI7"));
  EXPECT_TRUE(session.areTerminalURIsEqual("/Dev1/PFI0", "/DEV1/pfi0"));
  EXPECT_FALSE(session.areTerminalURIsEqual("/Dev1/PFI0", "/Dev1/PFI1"));
}

}  // namespace
