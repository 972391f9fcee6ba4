/*
 * Tests exporting and importing terminals for device "D" against a recording routing session,
 * which logs each calculate, reserve, program, destroy and reset call it receives. RouteRig builds
 * the exported routes over the scope's exported-terminal attributes, with their resolvers below a
 * verify root, plus the imported routes. A test writes attribute values, runs the verify pass so
 * resolvers fill each node's requested destinations, then runs the commit pass, which makes or
 * releases routes. The test then compares the session's log with sequences built by `made`. Route
 * numbers in the log keep counting up for the life of one session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RaisedError.h"
#include "RecordingBuilder.h"
#include "RecordingRoutingSession.h"
#include "ScopeRig.h"
#include "expert/AuxPfiTerminalName.h"
#include "qvsdo/BuilderRoot.h"
#include "qvsdo/routes/DestinationRoutes.h"
#include "qvsdo/routes/ImportedRoutes.h"

namespace {

using Log = std::vector<std::string>;
using Names = std::vector<std::string>;
using Call = qvtest::RecordingRoutingSession::Call;

// Failure code the recording session is told to raise; tests check that the same code reaches the
// caller.
constexpr int32_t kRoutingError = -52011;

// The routes of one session on device "D", over a recording routing session.
struct RouteRig {
  // The initializers use `scope`, `session` and `verify`, which are declared before `exported` and
  // `imported`, so they already exist here. Passing the verify root's vertex is what registers
  // each resolver as one of its dependencies.
  RouteRig()
      : exported(std::make_unique<qvsdo::DestinationRoutes>(scope.set->exportedTerminals, &verify.vertex(),
                                                            session, "D", qv7391API::auxPfiTerminalName)),
        imported(std::make_unique<qvsdo::ImportedRoutes>(session, "D", qv7391API::auxPfiTerminalName)) {}

  // Writes the coerced value directly, so the next resolver run reads this list without any
  // desired-value handling.
  void exportTo(qvsdo::StandardAttribute<std::string>& attribute, const std::string& list) {
    attribute.recruitCoercedWriter()->setCoercedValue(list);
  }
  // Imported routes read this source at commit, so no verify pass is needed after it.
  void importFrom(qvsdo::ImportedRoute& route, const std::string& source) {
    route.sourceRoute.recruitCoercedWriter()->setCoercedValue(source);
  }
  // The verify pass's part in the routes.
  void verifyAll() {
    // Runs only the route resolvers, not the whole verify root, so other builders under the root
    // stay idle. Resolvers only fill requested destinations and log no routing calls.
    for (const auto& entry : exported->entries()) entry->resolver.execute();
  }
  // The commit pass's part, in its order.
  void commit() {
    // Exported nodes commit before imported routes, and the expected logs in every test rely on
    // this order.
    exported->commit();
    for (qvsdo::ImportedRoute* route : imported->routes()) route->commit();
  }
  // Both passes, forgetting the calls they made.
  void settle() {
    verifyAll();
    commit();
    // Drops the log so the next expectation sees only calls made after this point.
    session.takeLog();
  }
  // Imported routes release before exported nodes, which matches the log order checked after
  // invalidation. A second call finds nothing committed and logs nothing.
  void invalidate() {
    for (qvsdo::ImportedRoute* route : imported->routes()) route->release();
    for (qvsdo::DestinationRouteNode* node : exported->nodes()) node->releaseAll();
  }
  qvsdo::ExportedTerminalAttributeGroup& terminals() { return scope.set->exportedTerminals; }
  // Rows follow the signal order, for example 0 is ExportedStartTrigger, 6 EndOfRecord and 7
  // ReadyForStart. at() throws on a row past the end.
  const qvsdo::DestinationRouteNode& node(size_t row) { return exported->entries().at(row)->node; }
  // Keys are kept as written in the list, so " PXI_Trig0" keeps its leading space.
  Names committed(size_t row) {
    Names names;
    for (const auto& entry : node(row).committedRoutes()) names.push_back(entry.first);
    return names;
  }

  scopetest::ScopeRig scope;
  qvtest::RecordingRoutingSession session;
  qvsdo::BuilderRoot verify{"Verify Root Node"};
  std::unique_ptr<qvsdo::DestinationRoutes> exported;
  std::unique_ptr<qvsdo::ImportedRoutes> imported;
};

// Log of one successful route. For example, made(1, "/D/X", "/D/PFI1") gives "calculate /D/X
// /D/PFI1 = 1", "reserve 1", "program 1".
Log made(int route, const std::string& source, const std::string& destination) {
  const std::string n = std::to_string(route);
  return {"calculate " + source + " " + destination + " = " + n, "reserve " + n, "program " + n};
}

// `a` is taken by value, so appending leaves the caller's log unchanged.
Log operator+(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only the exact upper-case names VAL_PFI_1 to VAL_PFI_7 are aliased onto AUX_0. PFI_0, PFI_8,
// PFI_11, lower case, a trailing space and the empty name pass through unchanged. Normalizing also
// leaves names it does not recognize as they are.
TEST(Routes, TheDeviceAliasMovesPfiOneToSevenOntoTheAuxConnector) {
  const struct {
    const char* name;
    const char* aliased;
    const char* routed;
  } cases[] = {
      {"VAL_PFI_0", "VAL_PFI_0", "PFI0"},
      {"VAL_PFI_1", "VAL_AUX_0_PFI_1", "AUX0/PFI1"},
      {"VAL_PFI_3", "VAL_AUX_0_PFI_3", "AUX0/PFI3"},
      {"VAL_PFI_7", "VAL_AUX_0_PFI_7", "AUX0/PFI7"},
      {"VAL_AUX_0_PFI_2", "VAL_AUX_0_PFI_2", "AUX0/PFI2"},
      {"VAL_PFI_8", "VAL_PFI_8", "VAL_PFI_8"},
      {"val_pfi_1", "val_pfi_1", "val_pfi_1"},
      {"VAL_PFI_1 ", "VAL_PFI_1 ", "VAL_PFI_1 "},
      {"VAL_PFI_11", "VAL_PFI_11", "VAL_PFI_11"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qv7391API::auxPfiTerminalName(c.name), c.aliased) << c.name;
    EXPECT_EQ(qvsdo::normalizeTerminalName(qv7391API::auxPfiTerminalName(c.name)), c.routed) << c.name;
  }
}

// Per the cases, empty items, VAL_IMMEDIATE and VAL_NO_SOURCE give no destination. Names that
// resolve to the same terminal collapse case-insensitively, so the three KELB/TTL/ECL names give
// one PXI_Trig6. A leading space is kept, and " PXI_Trig0" sorts before "AUX0/PFI1".
TEST(Routes, TheResolverTurnsTheListIntoNormalizedDestinations) {
  const struct {
    const char* list;
    Names destinations;
  } cases[] = {
      {"VAL_PFI_3", {"AUX0/PFI3"}},
      {"VAL_PFI_0", {"PFI0"}},
      {"VAL_AUX_0_PFI_2", {"AUX0/PFI2"}},
      {"PFI1,pfi1", {"PFI1"}},
      {"VAL_PFI_2,VAL_AUX_0_PFI_2,aux0/pfi2", {"aux0/pfi2"}},  // equal once resolved: the first listed stays
      {"VAL_KELB_6,VAL_TTL6,VAL_ECL1", {"PXI_Trig6"}},
      {"VAL_PFI_1,,VAL_IMMEDIATE, PXI_Trig0", {" PXI_Trig0", "AUX0/PFI1"}},
      {"VAL_NO_SOURCE", {}},
      {"", {}},
  };
  // One rig serves every case, so each verify replaces the previous requested set rather than
  // adding to it.
  RouteRig rig;
  for (const auto& c : cases) {
    rig.exportTo(rig.terminals().readyForStartEvent, c.list);
    rig.verifyAll();
    // Row 7 is the ReadyForStart node, which is fed by readyForStartEvent.
    const midt::types::NoCaseStringSet& requested = rig.node(7).requestedDestinations();
    EXPECT_EQ(Names(requested.begin(), requested.end()), c.destinations) << c.list;
  }
  EXPECT_TRUE(rig.session.log().empty()) << "the verify pass routes nothing";
}

// Checks that entries, nodes and verify-root dependencies line up one to one in signal order, and
// that resolving the root runs every resolver before the extra builder.
TEST(Routes, SeventeenSignalsWithTheirResolversFirstBelowTheVerifyRoot) {
  RouteRig rig;
  std::vector<std::string> runs;
  // Added after the rig is built, so its dependency lands after the 17 resolvers.
  rig.verify.addBuilder(std::make_unique<qvtest::RecordingBuilder>(&rig.verify.vertex(), "later", &runs));
  const Names signals = {"ExportedStartTrigger",
                         "ExportedAdvanceTrigger",
                         "ExportedReferenceTrigger",
                         "AsyncAnalogReferenceEvent",
                         "StartedEvent",
                         "Done",
                         "EndOfRecord",
                         "ReadyForStart",
                         "ReadyForAdvance",
                         "ReadyForReference",
                         "ReadyForReferenceArmEvent",
                         "ReadyForStartOrAdvanceEvent",
                         "AcquisitionActiveEvent",
                         "EndOfWaveformEvent",
                         "TimerEvent",
                         "ExportedSyncPulse",
                         "Mtick"};
  const auto& entries = rig.exported->entries();
  ASSERT_EQ(entries.size(), signals.size());
  const auto& inputs = rig.verify.vertex().dependencies();
  // The extra one is the recording builder added above.
  ASSERT_EQ(inputs.size(), signals.size() + 1);
  for (size_t i = 0; i < signals.size(); ++i) {
    EXPECT_EQ(entries[i]->node.sourceTerminal(), signals[i]);
    EXPECT_EQ(rig.exported->nodes()[i], &entries[i]->node);
    EXPECT_EQ(inputs[i], entries[i]->resolver.getDependency()) << signals[i];
    EXPECT_EQ(entries[i]->resolver.name(), "TerminalResolver");
    EXPECT_EQ(entries[i]->node.requestedVertex.name(), "DestinationRouteNode");
  }

  // Each resolver reads its own attribute; resolving the root runs them all.
  qvsdo::ExportedTerminalAttributeGroup& t = rig.terminals();
  // Same order as `signals`; endOfAcquisitionEvent feeds "Done" and syncPulse feeds
  // "ExportedSyncPulse".
  qvsdo::StandardAttribute<std::string>* attributes[] = {&t.startTrigger,
                                                         &t.advanceTrigger,
                                                         &t.referenceTrigger,
                                                         &t.asyncAnalogReferenceEvent,
                                                         &t.startedEvent,
                                                         &t.endOfAcquisitionEvent,
                                                         &t.endOfRecordEvent,
                                                         &t.readyForStartEvent,
                                                         &t.readyForAdvanceEvent,
                                                         &t.readyForReferenceEvent,
                                                         &t.readyForReferenceArmEvent,
                                                         &t.readyForStartOrAdvanceEvent,
                                                         &t.acquisitionActiveEvent,
                                                         &t.endOfWaveformEvent,
                                                         &t.timerEvent,
                                                         &t.syncPulse,
                                                         &t.mtick};
  // A distinct value per attribute, "T0" to "T16", exposes any resolver that reads the wrong
  // attribute.
  for (size_t i = 0; i < signals.size(); ++i) rig.exportTo(*attributes[i], "T" + std::to_string(i));
  rig.verify.resolve();
  for (size_t i = 0; i < signals.size(); ++i) {
    EXPECT_EQ(Names(rig.node(i).requestedDestinations().begin(), rig.node(i).requestedDestinations().end()),
              Names{"T" + std::to_string(i)});
  }
  // The recording builder ran exactly once during the root resolve.
  EXPECT_EQ(runs, Names{"later"});
}

// Unqualified destinations gain "/D/", "/E/PXI_Trig2" keeps its device, and the source becomes
// "/D/ExportedStartTrigger". Routes are made in set order: a space sorts first, then '/' before
// 'P'. That gives route 1 for " /E/PXI_Trig2", 2 for " PXI_Trig0" and 3 for "PFI1".
TEST(Routes, ExportsRouteTheSignalToEachQualifiedDestination) {
  RouteRig rig;
  rig.exportTo(rig.terminals().startTrigger, "PFI1, /E/PXI_Trig2, PXI_Trig0");
  rig.verifyAll();
  rig.commit();
  const std::string signal = "/D/ExportedStartTrigger";
  EXPECT_EQ(rig.session.takeLog(),
            made(1, signal, "/E/PXI_Trig2") + made(2, signal, "/D/PXI_Trig0") + made(3, signal, "/D/PFI1"));
  EXPECT_EQ(rig.committed(0), (Names{" /E/PXI_Trig2", " PXI_Trig0", "PFI1"}));

  // Nothing changed, or only letter case: nothing to do.
  rig.exportTo(rig.terminals().startTrigger, "pfi1, /E/PXI_Trig2, PXI_Trig0");
  rig.verifyAll();
  rig.commit();
  EXPECT_TRUE(rig.session.takeLog().empty());
}

// Each old route is destroyed and its terminal reset before any new route is calculated, so the
// second signal never meets a terminal still held. New route numbers continue at 3.
TEST(Routes, AMovedExportIsReleasedBeforeAnyNewRouteIsMade) {
  RouteRig rig;
  qvsdo::ExportedTerminalAttributeGroup& t = rig.terminals();
  rig.exportTo(t.startTrigger, "PFI1");
  rig.exportTo(t.readyForStartEvent, "PFI2");
  rig.settle();

  // The two signals swap terminals: both are free before either is routed again.
  rig.exportTo(t.startTrigger, "PFI2");
  rig.exportTo(t.readyForStartEvent, "PFI1");
  rig.verifyAll();
  rig.commit();
  EXPECT_EQ(rig.session.takeLog(),
            (Log{"destroy 1", "reset /D/PFI1 default", "destroy 2", "reset /D/PFI2 default"} +
             made(3, "/D/ExportedStartTrigger", "/D/PFI2") + made(4, "/D/ReadyForStart", "/D/PFI1")));

  // A name never committed by a node is not reset by it.
  qvsdo::DestinationRouteNode& node = rig.exported->entries()[0]->node;
  // PFI7 was never committed, and PFI1 now belongs to the ReadyForStart node, so row 0 has nothing
  // to release.
  node.releaseDestinations({"PFI7", "PFI1"});
  EXPECT_TRUE(rig.session.takeLog().empty());
  // "pfi2" matches the committed "PFI2" case-insensitively, and the reset uses the spelling passed
  // in.
  node.releaseDestinations({"pfi2"});
  EXPECT_EQ(rig.session.takeLog(), (Log{"destroy 3", "reset /D/pfi2 default"}));
}

// There are five imported routes in a fixed order, each with one device-qualified destination.
// Changing the source releases the old route, destroying it and resetting the destination, before
// making the new one. Repeating the same source logs nothing. The VAL_PFI_1 source is aliased to
// "/D/AUX0/PFI1", and " PXI_Trig0" is routed without its leading space.
TEST(Routes, AnImportedRouteFollowsItsSource) {
  RouteRig rig;
  const Names imports = {"/D/ImportedReferenceTrigger", "/D/ImportedStartTrigger",
                         "/D/ImportedAdvanceTrigger", "/D/ImportedArmTrigger", "/D/ImportedSyncPulse"};
  ASSERT_EQ(rig.imported->routes().size(), imports.size());
  for (size_t i = 0; i < imports.size(); ++i) {
    const auto& destinations = rig.imported->routes()[i]->setting().destinations();
    EXPECT_EQ(Names(destinations.begin(), destinations.end()), Names{imports[i]});
    EXPECT_EQ(rig.imported->routes()[i]->sourceRoute.name(), "Source Route");
  }
  EXPECT_EQ(rig.imported->routes()[1], &rig.imported->startTrigger);

  qvsdo::ImportedRoute& start = rig.imported->startTrigger;
  const struct {
    const char* source;
    Log calls;
  } steps[] = {
      {"VAL_PFI_1", made(1, "/D/AUX0/PFI1", "/D/ImportedStartTrigger")},
      {"VAL_PFI_1", {}},
      // A trigger type other than digital leaves the source empty: released, nothing made.
      {"", {"destroy 1", "reset /D/ImportedStartTrigger default"}},
      {"VAL_PFI_0", made(2, "/D/PFI0", "/D/ImportedStartTrigger")},
      {"VAL_IMMEDIATE", {"destroy 2", "reset /D/ImportedStartTrigger default"}},
      {" PXI_Trig0", made(3, "/D/PXI_Trig0", "/D/ImportedStartTrigger")},
      {"/E/PFI0", Log{"destroy 3", "reset /D/ImportedStartTrigger default"} +
                      made(4, "/E/PFI0", "/D/ImportedStartTrigger")},
  };
  for (const auto& step : steps) {
    rig.importFrom(start, step.source);
    // The whole commit runs, but with no exports only the imported routes log anything.
    rig.commit();
    EXPECT_EQ(rig.session.takeLog(), step.calls) << step.source;
  }
}

// With no verify run between, the requested destinations kept from the first pass are enough for
// the recommit to remake all four routes as numbers 5 to 8.
TEST(Routes, InvalidationReleasesEverythingAndTheNextCommitRemakesIt) {
  RouteRig rig;
  rig.exportTo(rig.terminals().startTrigger, "PFI1");
  rig.exportTo(rig.terminals().mtick, "PXI_Trig3");
  rig.importFrom(rig.imported->syncPulse, "PXI_Trig7");
  rig.importFrom(rig.imported->referenceTrigger, "VAL_PFI_0");
  rig.verifyAll();
  rig.commit();
  const Log first = rig.session.takeLog();
  EXPECT_EQ(first, made(1, "/D/ExportedStartTrigger", "/D/PFI1") + made(2, "/D/Mtick", "/D/PXI_Trig3") +
                       made(3, "/D/PFI0", "/D/ImportedReferenceTrigger") +
                       made(4, "/D/PXI_Trig7", "/D/ImportedSyncPulse"));

  rig.invalidate();
  EXPECT_EQ(rig.session.takeLog(), (Log{"destroy 3", "reset /D/ImportedReferenceTrigger default", "destroy 4",
                                        "reset /D/ImportedSyncPulse default", "destroy 1",
                                        "reset /D/PFI1 default", "destroy 2", "reset /D/PXI_Trig3 default"}));
  rig.invalidate();
  EXPECT_TRUE(rig.session.takeLog().empty());

  rig.commit();
  EXPECT_EQ(rig.session.takeLog(), made(5, "/D/ExportedStartTrigger", "/D/PFI1") +
                                       made(6, "/D/Mtick", "/D/PXI_Trig3") +
                                       made(7, "/D/PFI0", "/D/ImportedReferenceTrigger") +
                                       made(8, "/D/PXI_Trig7", "/D/ImportedSyncPulse"));
}

// The commit stops at the failing call, so PFI3, EndOfRecord and the import are not attempted. A
// failed reserve or program destroys the route just calculated, without a reset. A failed
// calculate has no route to destroy.
TEST(Routes, ARoutingErrorStopsTheCommitWhereItHappened) {
  const struct {
    Call call;
    const char* argument;
    Log calls;
  } cases[] = {
      {Call::calculate, "/D/PFI2", {"calculate /D/ExportedStartTrigger /D/PFI2 failed"}},
      {Call::reserve,
       "2",
       {"calculate /D/ExportedStartTrigger /D/PFI2 = 2", "reserve 2 failed", "destroy 2"}},
      {Call::program,
       "2",
       {"calculate /D/ExportedStartTrigger /D/PFI2 = 2", "reserve 2", "program 2 failed", "destroy 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    RouteRig rig;
    rig.exportTo(rig.terminals().startTrigger, "PFI1,PFI2,PFI3");
    rig.exportTo(rig.terminals().endOfRecordEvent, "PFI4");
    rig.importFrom(rig.imported->startTrigger, "PFI5");
    rig.verifyAll();
    // The argument is the destination for calculate and the route number for reserve and program.
    rig.session.failOn(c.call, kRoutingError, c.argument);
    const qvtest::RaisedError error = qvtest::raised([&] { rig.commit(); });
    EXPECT_EQ(error.code, kRoutingError);
    EXPECT_EQ(rig.session.takeLog(), made(1, "/D/ExportedStartTrigger", "/D/PFI1") + c.calls);
    // Only the route made before the failure counts as committed.
    EXPECT_EQ(rig.committed(0), Names{"PFI1"});
    // Row 6, EndOfRecord, never reached commit.
    EXPECT_TRUE(rig.committed(6).empty());

    // Once the library recovers, the next commit makes what is missing and nothing more.
    rig.session.clearFailures();
    rig.commit();
    // A failed calculate used up no route number, so the next is 2. A failed reserve or program
    // used up number 2, so the next is 3.
    const int next = c.call == Call::calculate ? 2 : 3;
    EXPECT_EQ(rig.session.takeLog(), made(next, "/D/ExportedStartTrigger", "/D/PFI2") +
                                         made(next + 1, "/D/ExportedStartTrigger", "/D/PFI3") +
                                         made(next + 2, "/D/EndOfRecord", "/D/PFI4") +
                                         made(next + 3, "/D/PFI5", "/D/ImportedStartTrigger"));
  }
}

// Failed destroy and reset calls are logged, but the commit carries on: the new export is made as
// route 3 and the import is still released. The committed set follows what was requested, not the
// failed release.
TEST(Routes, AFailingTerminalResetIsIgnored) {
  RouteRig rig;
  rig.exportTo(rig.terminals().startTrigger, "PFI1");
  rig.importFrom(rig.imported->armTrigger, "PFI3");
  rig.settle();
  rig.session.failOn(Call::reset, kRoutingError);
  rig.session.failOn(Call::destroy, kRoutingError);
  rig.exportTo(rig.terminals().startTrigger, "PFI2");
  rig.importFrom(rig.imported->armTrigger, "");
  rig.verifyAll();
  rig.commit();
  EXPECT_EQ(rig.session.takeLog(), (Log{"destroy 1 failed", "reset /D/PFI1 default failed"} +
                                    made(3, "/D/ExportedStartTrigger", "/D/PFI2") +
                                    Log{"destroy 2 failed", "reset /D/ImportedArmTrigger default failed"}));
  EXPECT_EQ(rig.committed(0), Names{"PFI2"});
  // Destroy and reset still fail here, yet the node's committed set empties.
  rig.invalidate();
  EXPECT_TRUE(rig.committed(0).empty());
}

// The terminal holds a quote, a backslash and a control character. The error's JSON must escape
// them, and decoding must give back exactly "/D/" plus the terminal.
TEST(Routes, TheRoutingLibrarysDescriptionReachesTheCallerIntact) {
  RouteRig rig;
  const std::string terminal = "PF\"I\\1\x01";
  rig.exportTo(rig.terminals().timerEvent, terminal);
  rig.verifyAll();
  rig.session.failOn(Call::calculate, kRoutingError);
  const qvtest::RaisedError error = qvtest::raised([&] { rig.commit(); });
  EXPECT_EQ(error.code, kRoutingError);
  EXPECT_NE(error.json.find(R"("terminal":"/D/PF\"I\\1\u0001")"), std::string::npos) << error.json;
  const std::string_view raw = qverr_jsonGetString(qverr_jsonFindMember(error.json.c_str(), "terminal"));
  EXPECT_EQ(qverr_JsonStringDecoder(raw).decodeAll(), "/D/" + terminal);
}

// Destroying the owners destroys each route but resets no terminal. The two exported destroys are
// sorted because their order is not checked.
TEST(Routes, DestroyingRoutesGivesThemBackWithoutResettingTerminals) {
  RouteRig rig;
  rig.exportTo(rig.terminals().startTrigger, "PFI1,PFI2");
  rig.importFrom(rig.imported->advanceTrigger, "PFI3");
  rig.settle();
  // Destroying the imported routes alone logs only their own destroy.
  rig.imported.reset();
  EXPECT_EQ(rig.session.takeLog(), Log{"destroy 3"});
  rig.exported.reset();
  Log destroyed = rig.session.takeLog();
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (Log{"destroy 1", "destroy 2"}));
  EXPECT_TRUE(rig.verify.vertex().dependencies().empty()) << "the resolvers left the verify root";

  // A destroyed node leaves its set's list; the others keep their order.
  qvsdo::DestinationRouteNode::List list;
  // Each node adds itself to `list` on construction and removes itself on destruction.
  auto a = std::make_unique<qvsdo::DestinationRouteNode>(list, rig.session, "D", "A");
  auto b = std::make_unique<qvsdo::DestinationRouteNode>(list, rig.session, "D", "B");
  auto c = std::make_unique<qvsdo::DestinationRouteNode>(list, rig.session, "D", "C");
  b.reset();
  EXPECT_EQ(list, (qvsdo::DestinationRouteNode::List{a.get(), c.get()}));
  a.reset();
  c.reset();
  EXPECT_TRUE(list.empty());
}

}  // namespace
