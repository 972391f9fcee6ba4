/*
 * Checks that the callback tables a session registration hands to the library forward each entry
 * to the matching recording object, sit in the order the interface fixes, and refuse work when the
 * status has failed or the context is null. The fixture registers session 3 on an AJELClientImpl
 * built over five recording objects and reads the primary and secondary blocks back through the
 * test-control hooks. Every test then reaches a table through a block's functions pointer and
 * context, as the library would. Further tests cover the adaptor that turns a table back into an
 * attribute-controller object, the bridge entry with its refusal and allocation-failure points,
 * and getDouble over a real attribute registry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "QvAjelTestControl.h"
#include "RecordingMtickObjects.h"
#include "StatusHolder.h"
#include "ajelch/AJELCallbackBlocks.h"
#include "ajelch/AJELClient.h"
#include "ajelch/AJELFunctionsToMtickAttributeControllerAdaptor.h"
#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "qvsdo/mtick/AliasedAttributeMap.h"
#include "qvsdo/mtick/MtickAttributeControllerImpl.h"

namespace {

using ajelch::AJELAttributeControllerFunctions;
using qverr::Status;
using qvtest::StatusHolder;

// Renders a value with operator<<, so entry results compare as strings. A bool gives 1 or 0, the
// double 2.5 gives 2.5, and a pointer gives the stream's own address form, which is why expected
// logs build the receiver address with this same function.
template <class T>
std::string text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// These receivers do nothing. They only need to be non-null so the recording getters log 1 for a
// receiver given, as in getString(,5,<address>,1).
void receiveString(void*, const char*, size_t, Status*) {}
void receiveList(void*, const char* const*, size_t, const size_t*, Status*) {}

// Reaches the tables the way the library does: through the blocks it was given.
class TablesTest : public ::testing::Test {
 protected:
  // resetAll clears hook state from earlier tests, and the blocks can be read only after
  // registerSession(3) has stored them. The casts take the primary and secondary slots as those
  // block types; every test dereferences primary or secondary, so both must be set here.
  TablesTest() {
    qvajel_test::resetAll();
    client.registerSession(3);
    primary = static_cast<const ajelch::AJELPrimaryCallbacks*>(qvajel_test::registeredBlocks(3).primary);
    secondary =
        static_cast<const ajelch::AJELSecondaryCallbacks*>(qvajel_test::registeredBlocks(3).secondary);
  }

  // Each block holds an untyped functions pointer. These helpers cast it to the table type for
  // that block and are valid only once the constructor has set primary.
  const AJELAttributeControllerFunctions& attributeTable() const {
    return *static_cast<const AJELAttributeControllerFunctions*>(primary->attributeController.functions);
  }
  const ajelch::AJELDriverClientFunctions& driverTable() const {
    return *static_cast<const ajelch::AJELDriverClientFunctions*>(primary->driverClient.functions);
  }

  // The recording objects are declared before client, so they exist when client takes their
  // addresses and are destroyed only after it.
  qvtest::RecordingAdjustment adjustment;
  qvtest::RecordingAttributes attributes;
  qvtest::RecordingController controller;
  qvtest::RecordingDriverClient driver;
  qvtest::RecordingTimestamps timestamps;
  ajelch::AJELClientImpl client{&adjustment, &attributes, &controller, &driver, nullptr,
                                nullptr,     &timestamps, {},          9};
  // These stay null until the constructor copies the registered blocks in.
  const ajelch::AJELPrimaryCallbacks* primary = nullptr;
  const ajelch::AJELSecondaryCallbacks* secondary = nullptr;
};

// Each table entry gets four calls in turn: with a null status, with a status already failed at
// -4, with a null context, and with a good context and a fresh status. The first two must return
// the fallback and leave the recorder empty. The third must fill the status with the fixed code,
// file, line and component. Only the fourth may reach the recording object, and exactly once.
TEST_F(TablesTest, EveryEntryChecksItsStatusAndContextAndForwards) {
  const auto& a = attributeTable();
  const auto& c = *static_cast<const ajelch::AJELControllerFunctions*>(primary->controller.functions);
  const auto& d = driverTable();
  const auto& j = *static_cast<const ajelch::AJELAdjustmentFunctions*>(primary->adjustment.functions);
  const auto& t =
      *static_cast<const ajelch::AJELTimestampAdjusterFunctions*>(secondary->timestampAdjuster.functions);
  const char* const items[] = {"x", "y"};
  uint64_t numerator = 0, denominator = 0;
  int receiver = 0;
  // The address is kept in text form so the expected getString and getStringList logs match how
  // the recorder prints its void* argument.
  const std::string rc = text(static_cast<void*>(&receiver));

  using Call = std::function<std::string(void*, Status*)>;
  // Each row names the recorder that should see the call, the context to pass, and the line a
  // null-context refusal must record. It also holds a wrapper returning the entry's result as
  // text, where void entries use the comma operator to return an empty string, plus the expected
  // log line and the expected result.
  const struct {
    qvtest::Recorder* recorder;
    void* context;
    int32_t nullContextLine;
    Call call;
    std::string log;
    std::string result;
  } cases[] = {
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return text(a.hasAttribute(x, "CH0", 7, s)); }, "hasAttribute(CH0,7)", "1"},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setBool(x, "CH0", 7, true, s), ""; }, "setBool(CH0,7,1)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setDouble(x, "", 8, 0.5, s), ""; }, "setDouble(,8,0.5)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setInt32(x, "", -9, -10, s), ""; }, "setInt32(,-9,-10)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setUInt32(x, "", 1, 4000000000u, s), ""; },
       "setUInt32(,1,4000000000)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setUInt64(x, "", 1, 1ull << 40, s), ""; },
       "setUInt64(,1,1099511627776)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setString(x, "", 2, "PFI0", s), ""; }, "setString(,2,PFI0)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.setStringList(x, "", 3, items, 2, s), ""; },
       "setStringList(,3,x,2)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return text(a.getBool(x, "", 4, s)); }, "getBool(,4)", "1"},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return text(a.getDouble(x, "", 4, s)); }, "getDouble(,4)", "2.5"},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return text(a.getInt32(x, "", 4, s)); }, "getInt32(,4)", "-3"},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return text(a.getUInt32(x, "", 4, s)); }, "getUInt32(,4)", "4"},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return text(a.getUInt64(x, "", 4, s)); }, "getUInt64(,4)", "5"},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.getString(x, "", 5, &receiver, &receiveString, s), ""; },
       "getString(,5," + rc + ",1)", ""},
      {&attributes, primary->attributeController.context, 41,
       [&](void* x, Status* s) { return a.getStringList(x, "", 5, &receiver, &receiveList, s), ""; },
       "getStringList(,5," + rc + ",1)", ""},
      {&controller, primary->controller.context, 41, [&](void* x, Status* s) { return c.initiate(x, s), ""; },
       "initiate()", ""},
      {&controller, primary->controller.context, 41, [&](void* x, Status* s) { return c.commit(x, s), ""; },
       "commit()", ""},
      {&controller, primary->controller.context, 64, [&](void* x, Status* s) { return text(c.isDone(x, s)); },
       "isDone()", "1"},
      {&driver, primary->driverClient.context, 41,
       [&](void* x, Status* s) { return d.startMeasurement(x, 11, s), ""; }, "startMeasurement(11)", ""},
      {&driver, primary->driverClient.context, 41,
       [&](void* x, Status* s) { return d.stopMeasurement(x, 12, s), ""; }, "stopMeasurement(12)", ""},
      {&driver, primary->driverClient.context, 41,
       [&](void* x, Status* s) { return d.sendSyncPulse(x, 13, s), ""; }, "sendSyncPulse(13)", ""},
      {&driver, primary->driverClient.context, 41,
       [&](void* x, Status* s) { return d.reservedStep(x, 14, s), ""; }, "reservedStep(14)", ""},
      {&driver, primary->driverClient.context, 64,
       [&](void* x, Status* s) { return text(d.readMeasurement(x, 1, 2, 3, s)); }, "readMeasurement(1,2,3)",
       "1.5"},
      {&adjustment, primary->adjustment.context, 41,
       [&](void* x, Status* s) { return j.adjustMtickCoarse(x, 1, 4000000000u, s), ""; },
       "adjustMtickCoarse(1,4000000000)", ""},
      {&adjustment, primary->adjustment.context, 41,
       [&](void* x, Status* s) { return j.reservedAdjustment(x, 2, 0.25, s), ""; },
       "reservedAdjustment(2,0.25)", ""},
      {&adjustment, primary->adjustment.context, 41,
       [&](void* x, Status* s) { return j.adjustSampleClockFine(x, 1e-9, 3.0, s), ""; },
       "adjustSampleClockFine(1e-09,3)", ""},
      {&adjustment, primary->adjustment.context, 41,
       [&](void* x, Status* s) { return j.adjustSampleClockCoarse(x, 4e-8, s), ""; },
       "adjustSampleClockCoarse(4e-08)", ""},
      {&timestamps, secondary->timestampAdjuster.context, 64,
       [&](void* x, Status* s) { return text(t.getRecordTimestamp(x, 77, &numerator, &denominator, s)); },
       "getRecordTimestamp(77,1,1)", "1"},
  };
  for (const auto& k : cases) {
    // A refused entry that returns a value yields its zero, and false, 0.0 and 0 all print as 0; a
    // void entry yields the empty string. A refused isDone, for example, gives "0", while a
    // refused commit gives "".
    const std::string fallback = k.result.empty() ? "" : "0";
    // The recorder is cleared before the refusals, so the emptiness check below proves neither the
    // null status nor the failed one reached the object.
    k.recorder->calls.clear();
    EXPECT_EQ(k.call(k.context, nullptr), fallback) << k.log;
    StatusHolder failed(-4);
    EXPECT_EQ(k.call(k.context, failed.get()), fallback) << k.log;
    EXPECT_TRUE(k.recorder->calls.empty()) << k.log;

    // A fresh status is used so the fields read back come only from the null-context refusal.
    StatusHolder noContext;
    EXPECT_EQ(k.call(nullptr, noContext.get()), fallback) << k.log;
    EXPECT_EQ(noContext.code(), -52005) << k.log;
    EXPECT_EQ(noContext.text("file"), "ajelch/qvAJELFunction");
    EXPECT_EQ(noContext.integer("line"), k.nullContextLine) << k.log;
    EXPECT_EQ(noContext.text("component"), "qv7391API");

    StatusHolder s;
    // Only this call may forward. The recorder must hold one entry with the expected log and the
    // very status pointer passed in, and the status must stay at 0.
    EXPECT_EQ(k.call(k.context, s.get()), k.result) << k.log;
    ASSERT_EQ(k.recorder->calls.size(), 1u) << k.log;
    EXPECT_EQ(k.recorder->calls[0], k.log);
    EXPECT_EQ(k.recorder->statuses[0], s.get()) << k.log;
    EXPECT_EQ(s.code(), 0) << k.log;
  }
  // The recording timestamp object set these through the two out-pointers in the last row's
  // forwarded call. The trailing 1,1 in that row's log shows both pointers arrived non-null.
  EXPECT_EQ(numerator, 6u);
  EXPECT_EQ(denominator, 7u);
}

// Entry `index` of a function table as the library sees it: the index-th pointer of the block, called
// with the signature the interface gives that position.
template <class R, class... A>
R callAt(const void* table, size_t index, A... args) {
  // Copies the pointer-sized slot at index out of the table's bytes with memcpy into a function
  // pointer of the stated signature, then calls it. This holds only while a table is a bare run of
  // function pointers, which the size checks in the next test pin down. The template arguments are
  // written out so each argument has the exact type of its position, such as "" passed as const
  // char*.
  R (*f)(A...) = nullptr;
  std::memcpy(&f, static_cast<const char*>(table) + index * sizeof(void*), sizeof f);
  return f(args...);
}

// Calls each table entry by position rather than by member name, so a table with reordered members
// would send the call to the wrong method. A row passes only if its own recorder logged one call
// whose name, the text before '(', matches; for "isDone()" that prefix is "isDone".
TEST_F(TablesTest, EntriesSitAtTheirPositionsInTheInterfacesOrder) {
  const void* a = primary->attributeController.functions;
  const void* c = primary->controller.functions;
  const void* d = primary->driverClient.functions;
  const void* j = primary->adjustment.functions;
  const void* t = secondary->timestampAdjuster.functions;
  void* ac = primary->attributeController.context;
  void* cc = primary->controller.context;
  void* dc = primary->driverClient.context;
  void* jc = primary->adjustment.context;
  void* tc = secondary->timestampAdjuster.context;
  const char* const items[] = {"x"};
  int receiver = 0;
  uint64_t numerator = 0, denominator = 0;
  using S = Status*;
  using Ch = const char*;
  using Call = std::function<void(S)>;
  const struct {
    qvtest::Recorder* recorder;
    const void* table;
    size_t index;
    Call call;
    const char* name;
  } cases[] = {
      {&attributes, a, 0, [&](S s) { callAt<bool, void*, Ch, int32_t, S>(a, 0, ac, "", 1, s); }, "hasAttribute"},
      {&attributes, a, 1, [&](S s) { callAt<void, void*, Ch, int32_t, bool, S>(a, 1, ac, "", 1, true, s); },
       "setBool"},
      {&attributes, a, 2, [&](S s) { callAt<void, void*, Ch, int32_t, double, S>(a, 2, ac, "", 1, 0.5, s); },
       "setDouble"},
      {&attributes, a, 3, [&](S s) { callAt<void, void*, Ch, int32_t, int32_t, S>(a, 3, ac, "", 1, -1, s); },
       "setInt32"},
      {&attributes, a, 4, [&](S s) { callAt<void, void*, Ch, int32_t, uint32_t, S>(a, 4, ac, "", 1, 1u, s); },
       "setUInt32"},
      {&attributes, a, 5,
       [&](S s) { callAt<void, void*, Ch, int32_t, uint64_t, S>(a, 5, ac, "", 1, uint64_t{1}, s); }, "setUInt64"},
      {&attributes, a, 6, [&](S s) { callAt<void, void*, Ch, int32_t, Ch, S>(a, 6, ac, "", 1, "v", s); },
       "setString"},
      {&attributes, a, 7,
       [&](S s) { callAt<void, void*, Ch, int32_t, const char* const*, size_t, S>(a, 7, ac, "", 1, items, 1, s); },
       "setStringList"},
      {&attributes, a, 8, [&](S s) { callAt<bool, void*, Ch, int32_t, S>(a, 8, ac, "", 1, s); }, "getBool"},
      {&attributes, a, 9, [&](S s) { callAt<double, void*, Ch, int32_t, S>(a, 9, ac, "", 1, s); }, "getDouble"},
      {&attributes, a, 10, [&](S s) { callAt<int32_t, void*, Ch, int32_t, S>(a, 10, ac, "", 1, s); }, "getInt32"},
      {&attributes, a, 11, [&](S s) { callAt<uint32_t, void*, Ch, int32_t, S>(a, 11, ac, "", 1, s); },
       "getUInt32"},
      {&attributes, a, 12, [&](S s) { callAt<uint64_t, void*, Ch, int32_t, S>(a, 12, ac, "", 1, s); },
       "getUInt64"},
      {&attributes, a, 13,
       [&](S s) {
         callAt<void, void*, Ch, int32_t, void*, ajelch::MtickStringReceiver, S>(a, 13, ac, "", 1, &receiver,
                                                                                 &receiveString, s);
       },
       "getString"},
      {&attributes, a, 14,
       [&](S s) {
         callAt<void, void*, Ch, int32_t, void*, ajelch::MtickStringListReceiver, S>(a, 14, ac, "", 1, &receiver,
                                                                                     &receiveList, s);
       },
       "getStringList"},
      {&controller, c, 0, [&](S s) { callAt<void, void*, S>(c, 0, cc, s); }, "initiate"},
      {&controller, c, 1, [&](S s) { callAt<void, void*, S>(c, 1, cc, s); }, "commit"},
      {&controller, c, 2, [&](S s) { callAt<bool, void*, S>(c, 2, cc, s); }, "isDone"},
      {&driver, d, 0, [&](S s) { callAt<void, void*, uint32_t, S>(d, 0, dc, 0u, s); }, "startMeasurement"},
      {&driver, d, 1, [&](S s) { callAt<void, void*, uint32_t, S>(d, 1, dc, 0u, s); }, "stopMeasurement"},
      {&driver, d, 2, [&](S s) { callAt<void, void*, uint32_t, S>(d, 2, dc, 0u, s); }, "sendSyncPulse"},
      {&driver, d, 3, [&](S s) { callAt<void, void*, uint32_t, S>(d, 3, dc, 0u, s); }, "reservedStep"},
      {&driver, d, 4, [&](S s) { callAt<double, void*, uint32_t, uint32_t, uint32_t, S>(d, 4, dc, 0u, 0u, 0u, s); },
       "readMeasurement"},
      {&adjustment, j, 0, [&](S s) { callAt<void, void*, uint32_t, uint32_t, S>(j, 0, jc, 0u, 1u, s); },
       "adjustMtickCoarse"},
      {&adjustment, j, 1, [&](S s) { callAt<void, void*, uint32_t, double, S>(j, 1, jc, 0u, 1.0, s); },
       "reservedAdjustment"},
      {&adjustment, j, 2, [&](S s) { callAt<void, void*, double, double, S>(j, 2, jc, 1e-9, 0.0, s); },
       "adjustSampleClockFine"},
      {&adjustment, j, 3, [&](S s) { callAt<void, void*, double, S>(j, 3, jc, 1e-8, s); },
       "adjustSampleClockCoarse"},
      {&timestamps, t, 0,
       [&](S s) { callAt<bool, void*, uint32_t, uint64_t*, uint64_t*, S>(t, 0, tc, 5u, &numerator, &denominator, s); },
       "getRecordTimestamp"},
  };
  // The interface's counts: 15, 3, 7, 4 and 1 entries.
  EXPECT_EQ(sizeof(ajelch::AJELAttributeControllerFunctions), 15 * sizeof(void*));
  // Sizes equal to a whole number of pointers leave no room for padding or other members, which
  // callAt relies on. The driver table has seven entries while the rows cover five; the last two
  // are called after the loop.
  EXPECT_EQ(sizeof(ajelch::AJELControllerFunctions), 3 * sizeof(void*));
  EXPECT_EQ(sizeof(ajelch::AJELDriverClientFunctions), 7 * sizeof(void*));
  EXPECT_EQ(sizeof(ajelch::AJELAdjustmentFunctions), 4 * sizeof(void*));
  EXPECT_EQ(sizeof(ajelch::AJELTimestampAdjusterFunctions), sizeof(void*));
  for (const auto& k : cases) {
    // All five recorders are cleared, not just the row's own, so a stray call to another object
    // cannot be mistaken for the expected one.
    for (qvtest::Recorder* r : {static_cast<qvtest::Recorder*>(&attributes), static_cast<qvtest::Recorder*>(&controller),
                                static_cast<qvtest::Recorder*>(&driver), static_cast<qvtest::Recorder*>(&adjustment),
                                static_cast<qvtest::Recorder*>(&timestamps)}) {
      r->calls.clear();
    }
    StatusHolder s;
    k.call(s.get());
    EXPECT_EQ(s.code(), 0) << k.name;
    ASSERT_EQ(k.recorder->calls.size(), 1u) << k.name << " at " << k.index;
    EXPECT_EQ(k.recorder->calls[0].substr(0, k.recorder->calls[0].find('(')), k.name) << "entry " << k.index;
  }
  // Driver-client entries 6 and 7: the bridge (its refusal of null contexts at line 286) and the
  // reserved call (line 330).
  const AJELAttributeControllerFunctions* own = &attributeTable();
  // Position 5 takes the bridge signature. With count 1 and a null contexts array it is refused,
  // and the recorded line must equal the one BridgeBuildsAndReleasesAdaptorsAndRefuses expects for
  // null contexts, which ties that named entry to this position.
  const AJELAttributeControllerFunctions* tables[] = {own};
  StatusHolder bridge;
  EXPECT_FALSE((callAt<bool, void*, void*, const AJELAttributeControllerFunctions*, uint32_t, void* const*,
                       const AJELAttributeControllerFunctions* const*, int32_t, int32_t, void*, int32_t, void*, S>(
      d, 5, dc, &attributes, own, 1u, nullptr, tables, 0, 0, nullptr, 0, nullptr, bridge.get())));
  EXPECT_EQ(bridge.integer("line"), 286);
  StatusHolder reserved;
  // Position 6 must refuse the same way as the named reservedCall in the bridge test, with code
  // -52003 and the same recorded line.
  callAt<void, void*, S>(d, 6, dc, reserved.get());
  EXPECT_EQ(reserved.code(), -52003);
  EXPECT_EQ(reserved.integer("line"), 330);
}

// Runs the library's own attribute table, not the recording one, over a real controller. The
// registry holds one double attribute valued 1e7, and MtickAttributeControllerImpl reads it
// through the mtick alias map. Asking for id 4932 with a null channel returns 1e7 with status 0.
// The same request with channel CH0 returns 0.0 and leaves the registry's first constructor
// argument as the status code.
TEST(AttributeTableOverASession, GetDoubleReturnsTheValueOrZero) {
  atat::AttributeRegistry registry{static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001)};
  atat::Attribute<double> rate{1150088, nullptr, false, 1e7, nullptr, nullptr, nullptr};
  registry.addAttribute(rate);
  const qvsdo::AliasedAttributeMap aliases = qvsdo::makeMtickAttributeAliases();
  qvsdo::MtickAttributeControllerImpl controller(registry, aliases);
  // The context is converted to the MtickAttributeController base first, so the void* holds that
  // base subobject's address. That address is not guaranteed to equal the address of the derived
  // object.
  void* context = static_cast<ajelch::MtickAttributeController*>(&controller);

  StatusHolder s;
  EXPECT_EQ(ajelch::kAttributeControllerFunctions.getDouble(context, nullptr, 4932, s.get()), 1e7);
  EXPECT_EQ(s.code(), 0);
  EXPECT_EQ(ajelch::kAttributeControllerFunctions.getDouble(context, "CH0", 4932, s.get()), 0.0);
  EXPECT_EQ(s.code(), static_cast<int32_t>(0xBFFA000C));
}

// Wraps the recording table back into an attribute-controller object and calls every method once.
// The adaptor hands values back through out-pointers, so the fixed values of the recording getters
// (true, 2.5, -3, 4, 5) must land in the locals. The recorder must log the fifteen calls in order,
// each with the status given.
TEST_F(TablesTest, AdaptorCallsTheLibrarysTable) {
  // The library hands back a table of the same shape; ours, over the recording object, shows the calls.
  void* context = primary->attributeController.context;
  StatusHolder s;
  ajelch::AJELFunctionsToMtickAttributeControllerAdaptor adaptor(context, &attributeTable(), s.get());
  bool b = false;
  double d = 0.0;
  int32_t i = 0;
  uint32_t u = 0;
  uint64_t w = 0;
  const char* const items[] = {"x"};
  adaptor.hasAttribute("CH1", 1, &b, s.get());
  EXPECT_TRUE(b);
  adaptor.setBool("", 2, true, s.get());
  adaptor.setDouble("", 3, 0.5, s.get());
  adaptor.setInt32("", 4, -4, s.get());
  adaptor.setUInt32("", 5, 5, s.get());
  adaptor.setUInt64("", 6, 6, s.get());
  adaptor.setString("", 7, "s", s.get());
  adaptor.setStringList("", 8, items, 1, s.get());
  // b is reset so the later check proves getBool wrote it, not the earlier hasAttribute.
  b = false;
  adaptor.getBool("", 9, &b, s.get());
  adaptor.getDouble("", 10, &d, s.get());
  adaptor.getInt32("", 11, &i, s.get());
  adaptor.getUInt32("", 12, &u, s.get());
  adaptor.getUInt64("", 13, &w, s.get());
  // The expected log shows this null receiver context as 0, hence getString(,14,0,1).
  adaptor.getString("", 14, nullptr, &receiveString, s.get());
  adaptor.getStringList("", 15, nullptr, &receiveList, s.get());
  EXPECT_TRUE(b);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(i, -3);
  EXPECT_EQ(u, 4u);
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(attributes.calls,
            (std::vector<std::string>{"hasAttribute(CH1,1)", "setBool(,2,1)", "setDouble(,3,0.5)",
                                      "setInt32(,4,-4)", "setUInt32(,5,5)", "setUInt64(,6,6)",
                                      "setString(,7,s)", "setStringList(,8,x,1)", "getBool(,9)",
                                      "getDouble(,10)", "getInt32(,11)", "getUInt32(,12)", "getUInt64(,13)",
                                      "getString(,14,0,1)", "getStringList(,15,0,1)"}));
  for (qverr::Status* each : attributes.statuses) EXPECT_EQ(each, s.get());

  attributes.calls.clear();
  // A status already failed at -6 must stop both a setter and a getter before they reach the
  // table.
  StatusHolder failed(-6);
  adaptor.setBool("", 2, true, failed.get());
  adaptor.getDouble("", 10, &d, failed.get());
  EXPECT_TRUE(attributes.calls.empty());
}

// Building the adaptor with a null table records -52003 with the adaptor's file and line. Every
// later call repeats that refusal on its own status and leaves the out value as it was, here -1.0.
TEST_F(TablesTest, AdaptorWithoutATableCallsNothing) {
  StatusHolder built;
  ajelch::AJELFunctionsToMtickAttributeControllerAdaptor adaptor(&attributes, nullptr, built.get());
  EXPECT_EQ(built.code(), -52003);
  EXPECT_EQ(built.text("file"), "ajelch/AJELFunctionsToMtickAttributeControllerAdaptor");
  EXPECT_EQ(built.integer("line"), 30);
  StatusHolder later;
  double d = -1.0;
  adaptor.getDouble("", 10, &d, later.get());
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(later.code(), -52003);
  EXPECT_EQ(later.integer("line"), 30);
}

TEST_F(TablesTest, BridgeBuildsAndReleasesAdaptorsAndRefuses) {
  const auto& d = driverTable();
  void* context = primary->driverClient.context;
  const AJELAttributeControllerFunctions* table = &attributeTable();
  void* contexts[] = {&attributes, &attributes};
  const AJELAttributeControllerFunctions* tables[] = {table, table};
  const AJELAttributeControllerFunctions* withHole[] = {table, nullptr};
  const auto bridge = [&](uint32_t count, void* const* cs, const AJELAttributeControllerFunctions* const* ts,
                          const AJELAttributeControllerFunctions* own, Status* s) {
    // Only the count, the two arrays, the library's own table and the status vary between calls.
    // The driver context, the recording attributes object and the trailing 1, 2, nullptr, 3,
    // nullptr stay fixed.
    return d.bridgeAttributeControllers(context, &attributes, own, count, cs, ts, 1, 2, nullptr, 3, nullptr,
                                        s);
  };

  // With a null status the bridge still returns false, though there is no status to inspect.
  EXPECT_FALSE(bridge(2, contexts, tables, table, nullptr));
  // Each row expects false with code -52003, and the file and line show where the refusal happens.
  // Null arrays are refused in the table entry itself, while a missing own table or a null table
  // in the array surfaces from adaptor construction. Count 0 and a complete set of arguments both
  // end at the same later line of the table entry, and count 0 accepts null arrays.
  const struct {
    const char* what;
    uint32_t count;
    void* const* contexts;
    const AJELAttributeControllerFunctions* const* tables;
    const AJELAttributeControllerFunctions* own;
    const char* file;
    int32_t line;
  } cases[] = {
      {"null contexts", 2, nullptr, tables, table, "ajelch/qvAJELFunction", 286},
      {"null tables", 1, contexts, nullptr, table, "ajelch/qvAJELFunction", 286},
      {"no own table", 2, contexts, tables, nullptr, "ajelch/AJELFunctionsToMtickAttributeControllerAdaptor",
       30},
      {"a table missing", 2, contexts, withHole, table,
       "ajelch/AJELFunctionsToMtickAttributeControllerAdaptor", 30},
      {"count 0", 0, nullptr, nullptr, table, "ajelch/qvAJELFunction", 330},
      {"all given", 2, contexts, tables, table, "ajelch/qvAJELFunction", 330},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    EXPECT_FALSE(bridge(c.count, c.contexts, c.tables, c.own, s.get())) << c.what;
    EXPECT_EQ(s.code(), -52003) << c.what;
    EXPECT_EQ(s.text("file"), c.file) << c.what;
    EXPECT_EQ(s.integer("line"), c.line) << c.what;
  }
  // None of these refusals or adaptor builds made a call on the attribute object.
  EXPECT_TRUE(attributes.calls.empty());

  // With count 0 only the library's own adaptor is made.
  StatusHolder s;
  // The count is taken as a difference so allocations made before the call do not count.
  const long before = qvtest::allocationCount();
  bridge(0, nullptr, nullptr, table, s.get());
  EXPECT_EQ(qvtest::allocationCount() - before, 1);

  // In order: the array of owners, the array of plain pointers, the library's adaptor, the first other.
  const struct {
    long allocations;
    int32_t line;
  } failures[] = {{0, 293}, {1, 300}, {2, 311}, {3, 324}};
  for (const auto [allocations, line] : failures) {
    StatusHolder failing;
    qvtest::failAllocationAfter(allocations);
    EXPECT_FALSE(bridge(1, contexts, tables, table, failing.get()));
    // Failure injection is switched off before the checks, so allocations made while reading the
    // status or reporting a failure are not refused.
    qvtest::failAllocationAfter(-1);
    EXPECT_EQ(failing.code(), -52000) << line;
    EXPECT_EQ(failing.integer("line"), line);
  }

  StatusHolder reserved;
  // reservedCall is the named member for table position 6 and is refused with the same code and
  // line the position test expects.
  d.reservedCall(context, reserved.get());
  EXPECT_EQ(reserved.code(), -52003);
  EXPECT_EQ(reserved.integer("line"), 330);
}

}  // namespace
