/*
 * The binding loads the IVI engine library on first use and forwards every Ivi_* call to it.
 * qvdynlib_setLoadOverride replaces or blocks the two library names it tries, "qvivi.dll" first
 * and then "ivi.dll". Tests use this to stage no engine at all, a variant without the Int64
 * functions, or one without a required function, and iviEngineLoadsForTesting reports how many
 * times a library was opened. The linked test engine logs each call it receives with its arguments
 * through qvivi_test, so a test can check that the binding passed arguments and results through
 * unchanged. The fixture resets the binding and the engine before and after each test, and clears
 * the overrides afterwards, so no test inherits a loaded engine.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <latch>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "HiddenEngineNames.h"
#include "QvIviTestControl.h"
#include "ivibinding/IviEngine.h"
#include "ivibinding/IviEngineTesting.h"
#include "platform/DynLib.h"

namespace {

using qvivi_test::Call;

constexpr ViStatus kNoEngine = qvivi::kErrorCannotLoadEngine;
constexpr ViStatus kMissing = qvivi::kErrorMissingFunction;

// Resetting in both the constructor and the destructor means each test starts with nothing loaded,
// even after a test that failed partway.
class BindingTest : public ::testing::Test {
 protected:
  BindingTest() {
    ivibinding::resetIviEngineForTesting();
    qvivi_test::resetAll();
  }
  ~BindingTest() override {
    qvdynlib_clearLoadOverrides();
    ivibinding::resetIviEngineForTesting();
    qvivi_test::resetAll();
  }
};

// Each parameter is value-initialized (0, 0.0 or nullptr), so any function from the engine list
// can be called without knowing its signature.
template <class R, class... A>
R callWithZeros(R (*function)(A...)) {
  return function(A{}...);
}

// Kind names the fallback group that QVIVI_ENGINE_FUNCTIONS gives each function. It decides which
// answer is expected when no engine loads.
enum class Kind { Status, Zero, Nothing, Available, SpecialReal64, SessionResult, ErrorMessage };

// What each function answers while no engine loads.
template <Kind K, class R, class... A>
void expectNoEngineAnswer(const char* name, R (*function)(A...)) {
  // Void functions have no answer to check; they only must return.
  if constexpr (K == Kind::Nothing) {
    callWithZeros(function);
  } else if constexpr (K == Kind::SpecialReal64) {
    // Functions returning a pointer to a special value must still point at 0.0, not return null.
    const ViReal64* value = callWithZeros(function);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(*value, 0.0) << name;
  } else if constexpr (K == Kind::Status) {
    EXPECT_EQ(callWithZeros(function), kNoEngine) << name;
  } else if constexpr (K == Kind::SessionResult) {
    // Functions returning a ViSession hand back the load error cast to ViSession.
    EXPECT_EQ(callWithZeros(function), static_cast<ViSession>(kNoEngine)) << name;
  } else if constexpr (K == Kind::Zero || K == Kind::Available) {
    EXPECT_EQ(callWithZeros(function), R{}) << name;
  }
}

// Int64 functions of an engine that lacks them.
template <class R, class... A>
void expectMissingInt64(const char* name, R (*function)(A...)) {
  // Only functions whose names contain "Int64" are checked; every other entry is skipped.
  if (std::string_view(name).find("Int64") == std::string_view::npos) return;
  if constexpr (std::is_same_v<R, ViStatus>) {
    EXPECT_EQ(callWithZeros(function), kMissing) << name;
  } else {
    // An Int64 function that does not return a ViStatus cannot report kMissing, so its presence in
    // the list fails the test.
    ADD_FAILURE() << name;
  }
}

TEST_F(BindingTest, NoEngineGivesTheFallbackAnswers) {
  // Blocking both names makes every load attempt fail.
  qvdynlib_setLoadOverride("qvivi.dll", nullptr);
  qvdynlib_setLoadOverride("ivi.dll", nullptr);
// This expands once per engine function, with that function's fallback kind.
#define QV_NO_ENGINE(group, fallback, result, name, params, args) \
  expectNoEngineAnswer<Kind::fallback>(#name, &name);
  QVIVI_ENGINE_FUNCTIONS(QV_NO_ENGINE)
#undef QV_NO_ENGINE
  EXPECT_EQ(Ivi_Simulating(3), 0);
  // Both answer false without an engine, even for arguments that would name a real session.
  EXPECT_EQ(Ivi_AttributeWasSetByUser(3, "0", 1250005), 0);

  ViChar buffer[256] = "untouched";
  // The load error still gets its text, written into the buffer, with status 0. Any other code
  // returns kNoEngine and leaves the buffer as it was, and so does a null buffer.
  EXPECT_EQ(Ivi_GetErrorMessage(kNoEngine, buffer), 0);
  EXPECT_STREQ(buffer, "Unable to load IVI Engine (ivi.dll)");
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(Ivi_GetErrorMessage(qvivi::kErrorInvalidValue, buffer), kNoEngine);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(Ivi_GetErrorMessage(kNoEngine, nullptr), kNoEngine);
  // Only opened libraries are counted, so all the failed attempts above leave the count at 0.
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 0);
  EXPECT_TRUE(qvivi_test::calls().empty());

  // Each call tries again.
  qvdynlib_clearLoadOverrides();
  // A failure is not remembered: once the overrides are cleared, the next call loads.
  EXPECT_EQ(Ivi_ClearErrorInfo(0), 0);
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 1);
}

TEST_F(BindingTest, SecondNameServesAnEngineWithoutInt64) {
  qvdynlib_setLoadOverride("qvivi.dll", nullptr);
  qvdynlib_setLoadOverride("ivi.dll", QV_IVI_NO_INT64);
  // The load succeeds although the Int64 functions are absent; only calls to those functions
  // report kMissing.
  EXPECT_EQ(ivibinding::loadIviEngine(), 0);
#define QV_INT64(group, fallback, result, name, params, args) expectMissingInt64(#name, &name);
  QVIVI_ENGINE_FUNCTIONS(QV_INT64)
#undef QV_INT64
  EXPECT_EQ(Ivi_SessionIsAvailable(1), 1);
  EXPECT_EQ(Ivi_AttributeIsAvailable(1, nullptr, 1050005), 1);
  // The variant is an engine of its own: a session there works.
  ViSession vi = 0;
  // A simulated session created in the variant behaves normally, and the linked engine's log stays
  // empty.
  ASSERT_EQ(Ivi_SpecificDriverNew("x", "Simulate=1", &vi), 0);
  EXPECT_EQ(Ivi_Simulating(vi), 1);
  EXPECT_EQ(Ivi_Dispose(vi), 0);
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 1);
  EXPECT_TRUE(qvivi_test::calls().empty());  // the linked engine saw nothing
}

TEST_F(BindingTest, MissingRequiredFunctionReleasesTheLibraryAndRetries) {
  qvdynlib_setLoadOverride("qvivi.dll", QV_IVI_NO_VALIDATE);
  // The library is opened, found to lack a required function, and released on each of the two
  // calls, so the count reaches 2. Ivi_Simulating falls back to 0.
  EXPECT_EQ(Ivi_ClearErrorInfo(0), kMissing);
  EXPECT_EQ(Ivi_Simulating(1), 0);
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 2);
  // RTLD_NOLOAD returns null only when the library is no longer resident, which shows it was
  // closed.
  EXPECT_EQ(::dlopen(QV_IVI_NO_VALIDATE, RTLD_LAZY | RTLD_NOLOAD), nullptr);

  qvdynlib_clearLoadOverrides();
  EXPECT_EQ(Ivi_ClearErrorInfo(0), 0);
  // After a complete load the library is kept, so the second call does not raise the count above
  // 3.
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 3);
  EXPECT_EQ(Ivi_ClearErrorInfo(0), 0);
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 3);
}

TEST_F(BindingTest, TwoFirstCallsAtOnceLoadOnce) {
  // The latch releases both threads together, so their first calls race to load the engine.
  std::latch start(2);
  ViStatus cleared = -1;
  ViBoolean simulating = 1;
  std::thread a([&] {
    start.arrive_and_wait();
    cleared = Ivi_ClearErrorInfo(0);
  });
  std::thread b([&] {
    start.arrive_and_wait();
    simulating = Ivi_Simulating(0);
  });
  a.join();
  b.join();
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(simulating, 0);
  // Only one of the racing calls opened the library.
  EXPECT_EQ(ivibinding::iviEngineLoadsForTesting(), 1);
}

// Addresses are formatted the way an ostream prints them, which is the form the expected argument
// strings use.
std::string pointer(const void* p) {
  std::ostringstream out;
  out << p;
  return out.str();
}

// readInt64 exists only to supply a function address to forward.
ViStatus readInt64(ViSession, ViSession, ViConstString, ViAttr, ViInt64*) { return 0; }

TEST_F(BindingTest, ArgumentsAndResultsPassThroughUnchanged) {
  ViChar buffer[256] = {};
  ViBoolean flag = 0;
  ViReal64 real[3] = {};
  ViInt32 integers[3] = {};
  ViString cmd = nullptr;
  ViConstString name = nullptr;
  IviRangeTable table{};
  // A distinctive negative status is scripted as the engine's next result. Getting it back proves
  // the binding returned the engine's result rather than one of its own.
  const ViStatus injected = static_cast<ViStatus>(0xBFFA4321);
  const struct {
    Call call;
    std::function<int64_t()> run;
    std::string arguments;
    // status marks rows whose function returns a scripted ViStatus; the other rows must give 0. In
    // the logged strings, a null string shows as null, a null pointer as 0, and numbers in
    // decimal, so 0x18 appears as 24.
    bool status;
  } cases[] = {
      {Call::Ivi_SetAttributeViInt32, [&] { return Ivi_SetAttributeViInt32(7, "0", 1150100, 4, 77); },
       "7,\"0\",1150100,4,77", true},
      {Call::Ivi_GetAttributeViString,
       [&] { return Ivi_GetAttributeViString(7, "", 1050007, 0, 256, buffer); },
       "7,\"\",1050007,0,256," + pointer(buffer), true},
      {Call::Ivi_CheckAttributeViReal64,
       [&] { return Ivi_CheckAttributeViReal64(7, nullptr, 1250103, 1, 0.25); }, "7,null,1250103,1,0.25",
       true},
      {Call::Ivi_AddAttributeViAddr,
       [&] { return Ivi_AddAttributeViAddr(7, 1100139, "HANDLER", nullptr, 0x18, nullptr, nullptr); },
       "7,1100139,\"HANDLER\",0,24,0,0", true},
      {Call::Ivi_AddRepeatedAttributeViReal64,
       [&] {
         // The flags 0x4420 are logged in decimal as 17440.
         return Ivi_AddRepeatedAttributeViReal64(7, "P2PStreams", 1150001, "R", -1.5, 0x4420, nullptr,
                                                 nullptr, &table, 3);
       },
       "7,\"P2PStreams\",1150001,\"R\",-1.5,17440,0,0," + pointer(&table) + ",3", true},
      {Call::Ivi_SetAttrReadCallbackViInt64,
       [&] { return Ivi_SetAttrReadCallbackViInt64(7, 1150002, readInt64); },
       "7,1150002," + pointer(reinterpret_cast<const void*>(&readInt64)), true},
      {Call::Ivi_SetErrorInfo,
       [&] { return Ivi_SetErrorInfo(7, 1, static_cast<ViStatus>(0xBFFA2002), 3, "text"); },
       "7,1," + std::to_string(static_cast<ViStatus>(0xBFFA2002)) + ",3,\"text\"", true},
      {Call::Ivi_GetViInt32EntryFromIndex,
       [&] {
         return Ivi_GetViInt32EntryFromIndex(2, &table, &integers[0], &integers[1], &integers[2], &cmd,
                                             nullptr);
       },
       "2," + pointer(&table) + "," + pointer(&integers[0]) + "," + pointer(&integers[1]) + "," +
           pointer(&integers[2]) + "," + pointer(&cmd) + ",0",
       true},
      {Call::Ivi_GetNthRepCapName, [&] { return Ivi_GetNthRepCapName(7, "P2PStreams", 1, &name); },
       "7,\"P2PStreams\",1," + pointer(&name), true},
      {Call::Ivi_LockSession, [&] { return Ivi_LockSession(7, &flag); }, "7," + pointer(&flag), true},
      {Call::Ivi_GetErrorMessage, [&] { return Ivi_GetErrorMessage(qvivi::kErrorInvalidType, buffer); },
       std::to_string(qvivi::kErrorInvalidType) + "," + pointer(buffer), true},
      {Call::Ivi_ParamPositionError, [&] { return Ivi_ParamPositionError(3); }, "3", true},
      {Call::Ivi_GetViReal64Type, [&] { return Ivi_GetViReal64Type(2.5, &integers[0]); },
       "2.5," + pointer(&integers[0]), true},
      {Call::Ivi_AttributeWasSetByUser, [&] { return Ivi_AttributeWasSetByUser(7, "1", 1250005); },
       "7,\"1\",1250005", false},
      {Call::Ivi_SpecificDriverSession, [&] { return Ivi_SpecificDriverSession(7); }, "7", false},
      {Call::IviScope_InterchangeCheck,
       [&] {
         // IviScope_InterchangeCheck returns nothing, so the lambda supplies 0.
         IviScope_InterchangeCheck(7, "Tarvix_ReadWaveformMeasurement");
         return 0;
       },
       "7,\"Tarvix_ReadWaveformMeasurement\"", false},
      {Call::Ivi_GetPtrToSpecialViReal64Value,
       [&] { return std::isnan(*Ivi_GetPtrToSpecialViReal64Value(qvivi::kReal64NaN)) ? 0 : 1; }, "1", false},
  };
  (void)real;
  // The engine is reset before each case, so its log holds only that case's call.
  for (const auto& c : cases) {
    qvivi_test::resetAll();
    if (c.status) qvivi_test::setNextResult(c.call, injected);
    const int64_t result = c.run();
    const auto log = qvivi_test::calls();
    // Exactly one forwarded call must reach the engine per binding call.
    ASSERT_EQ(log.size(), 1u) << qvivi_test::callName(c.call);
    EXPECT_EQ(log[0].call, c.call) << qvivi_test::callName(c.call);
    EXPECT_EQ(log[0].arguments, c.arguments) << qvivi_test::callName(c.call);
    EXPECT_EQ(result, c.status ? injected : 0) << qvivi_test::callName(c.call);
  }
  // A result the engine computes comes back as it is.
  qvivi_test::resetAll();
  ViSession vi = 0;
  ASSERT_EQ(Ivi_SpecificDriverNew("x", "Simulate=1", &vi), 0);
  EXPECT_EQ(Ivi_Simulating(vi), 1);
  // The engine's own refusal of unknown attribute 999 comes back as the engine's code.
  EXPECT_EQ(Ivi_SetAttributeViInt32(vi, "", 999, 0, 1), qvivi::kErrorInvalidAttribute);
}

TEST(PluginLibrary, ExportsNoEngineName) {
  // Besides exporting no engine name, the plug-in library must not export its internal helpers.
  qvtest::expectHidesEngineNames(QV_PLUGIN_LIBRARY);
  // The auxiliary library's helpers stay inside it.
  void* library = ::dlopen(QV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  // RTLD_LOCAL keeps the library's symbols from resolving for other libraries, so dlsym on its
  // handle sees only what it exports.
  ASSERT_NE(library, nullptr) << ::dlerror();
  EXPECT_EQ(::dlsym(library, "Tarvix7391_aux_buildOptionString"), nullptr);
  ::dlclose(library);
}

}  // namespace
