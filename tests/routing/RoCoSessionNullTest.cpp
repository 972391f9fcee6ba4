/*
 * Tests the null routing session. calculateRoute and calculateResetTerminal hand out numbers from
 * one counter, and the other route, reset and cleanup calls do nothing and throw nothing.
 * Enumeration yields a null container that is already at its end. The terminal attribute queries
 * and URI comparison raise -52005 with this file, a fixed line and the component name. The
 * captured error JSON must not mention a translator.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RaisedError.h"
#include "rocout/session/RoCoSessionNull.h"
#include "rocout/session/TerminalEnumeration.h"

namespace {

// One counter serves both calculate calls: 1, 2 and 3, then 4 for the reset terminal, then 5 after
// the no-op calls, which leave it alone.
TEST(RoCoSessionNull, CountsRoutesAndDoesNothingElse) {
  rocout::RoCoSessionNull session;
  EXPECT_EQ(session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr), 1u);
  EXPECT_EQ(session.calculateRoute("/Dev1/A", "/Dev1/C", nullptr), 2u);
  EXPECT_EQ(session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr), 3u);
  EXPECT_EQ(session.calculateResetTerminal("/Dev1/B", "default"), 4u);
  EXPECT_NO_THROW({
    session.reserveRoute(1);
    session.programRoute(1);
    session.unprogramRoute(7);
    session.unreserveRoute(7);
    session.destroyRoute(7);
    session.resetTerminal("/Dev1/B", "default");
    session.destroyImmediateRoute(nullptr, nullptr);
    session.initiateDeviceReset("Dev1");
    session.completeDeviceReset("Dev1");
  });
  EXPECT_FALSE(session.validateTerminalURI("/Dev1/B"));
  EXPECT_EQ(session.calculateRoute("/Dev1/A", "/Dev1/B", nullptr), 5u);
}

TEST(RoCoSessionNull, EnumerationVisitsNothing) {
  rocout::RoCoSessionNull session;
  int visited = 0;
  {
    rocout::TerminalContainerGuard guard(session,
                                         session.getTerminalNamesAndAttributesForDevice("Dev1", {"a"}));
    EXPECT_EQ(guard.container(), nullptr);
    for (rocout::TerminalIterator it = session.terminalContainerBegin(guard.container());
         !session.terminalIteratorIsEnd(guard.container(), it); session.terminalIteratorNext(&it)) {
      ++visited;
    }
  }
  EXPECT_EQ(visited, 0);
  // The iterator starts out non-null, so the call has to set it to null itself.
  rocout::TerminalIterator it = &session;
  session.terminalIteratorNext(&it);
  EXPECT_EQ(it, nullptr);
}

TEST(RoCoSessionNull, TerminalQueriesFailWithoutTranslatorSection) {
  rocout::RoCoSessionNull session;
  const struct {
    std::function<void()> call;
    // The line number the raised error must report for this call.
    int32_t line;
  } cases[] = {
      {[&] { session.terminalIteratorGetStringAttribute(nullptr, nullptr, "name"); }, 148},
      {[&] { session.terminalIteratorGetBoolAttribute(nullptr, nullptr, "name"); }, 153},
      {[&] { session.areTerminalURIsEqual("/Dev1/A", "/Dev1/A"); }, 160},
  };
  for (const auto& c : cases) {
    std::string json;
    // The inner catch copies the exception's JSON and rethrows, so raised still records the code,
    // file, line and component.
    const qvtest::RaisedError e = qvtest::raised([&] {
      try {
        c.call();
      } catch (const qverr::Exception& caught) {
        json = caught.json();
        throw;
      }
    });
    EXPECT_EQ(e.code, -52005);
    EXPECT_EQ(e.constant, "-52005");
    EXPECT_EQ(e.file, "rocout/session/RoCoSessionNull");
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.component, "qv7391API");
    EXPECT_EQ(json.find("translator"), std::string::npos) << json;
  }
}

}  // namespace
