/*
 * Tests an instrument-driver engine through its C session API: opening a session from an option
 * string, the flags and writes of the inherent attributes, channel and repeated-capability tables,
 * error information kept per session and per thread, the recursive session lock, and a test
 * control layer that injects results and logs calls. The fixture calls qvivi_test::resetAll before
 * and after every test, so each test begins from the state that call leaves. The helpers read
 * attributes with EXPECT, so a failed read is reported and the test goes on with whatever the
 * buffer held.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "QvIviTestControl.h"
#include "qvivi.h"

namespace {

using qvivi_test::Call;

class EngineTest : public ::testing::Test {
 protected:
  // Reset on both sides, so a test that stops midway still hands a reset control layer to the next
  // one.
  EngineTest() { qvivi_test::resetAll(); }
  ~EngineTest() override { qvivi_test::resetAll(); }

  // Uses EXPECT because gtest's ASSERT needs a void function. The option text goes into the
  // failure message. On failure the caller gets whatever the call left in vi, which starts at 0.
  ViSession open(const char* options) {
    ViSession vi = 0;
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", options, &vi), 0) << options;
    return vi;
  }
};

// Passes "" as the repeated capability name and the whole buffer size. The zeroed buffer makes the
// result an empty string if the call writes nothing.
std::string stringAttr(ViSession vi, ViAttr id) {
  ViChar buffer[256] = {};
  EXPECT_EQ(Ivi_GetAttributeViString(vi, "", id, 0, sizeof buffer, buffer), 0);
  return buffer;
}

ViBoolean boolAttr(ViSession vi, ViAttr id) {
  // Starts at 7, which is neither 0 nor 1, so a call that succeeds without writing shows up as a
  // mismatch instead of passing by chance.
  ViBoolean value = 7;
  // Passes nullptr where stringAttr passes "", so session-wide reads are checked in both forms.
  EXPECT_EQ(Ivi_GetAttributeViBoolean(vi, nullptr, id, 0, &value), 0);
  return value;
}

TEST_F(EngineTest, OptionStringFillsTheInherentAttributes) {
  // DriverSetup comes last and carries its own colons and semicolons, and it is stored verbatim.
  const ViSession vi = open("Simulate=1,RangeCheck=1,Cache=1,DriverSetup=Noise:0;Bitfile:a.yqbitx");
  EXPECT_EQ(Ivi_Simulating(vi), 1);
  EXPECT_EQ(Ivi_RangeChecking(vi), 1);
  EXPECT_EQ(boolAttr(vi, qvivi::kAttrCache), 1);
  EXPECT_EQ(stringAttr(vi, qvivi::kAttrDriverSetup), "Noise:0;Bitfile:a.yqbitx");

  // DriverSetup takes the rest of the text, commas included; names ignore case.
  const ViSession other = open(" simulate = true , RangeCheck=0,QueryInstrStatus=1,DriverSetup=a, b");
  // " simulate = true " parses: spaces around names and values are dropped, and "true" counts as
  // 1.
  EXPECT_EQ(Ivi_Simulating(other), 1);
  EXPECT_EQ(Ivi_RangeChecking(other), 0);
  EXPECT_EQ(Ivi_QueryInstrStatus(other), 1);
  EXPECT_EQ(stringAttr(other, qvivi::kAttrDriverSetup), "a, b");

  // Defaults without options.
  const ViSession plain = open(nullptr);
  // With no options, only RangeCheck and Cache start on.
  EXPECT_EQ(Ivi_Simulating(plain), 0);
  EXPECT_EQ(Ivi_RangeChecking(plain), 1);
  EXPECT_EQ(boolAttr(plain, qvivi::kAttrCache), 1);
  EXPECT_EQ(boolAttr(plain, qvivi::kAttrRecordCoercions), 0);
  EXPECT_EQ(boolAttr(plain, qvivi::kAttrInterchangeCheck), 0);
  EXPECT_EQ(stringAttr(plain, qvivi::kAttrDriverSetup), "");
  // Each open returns a new handle, even with the same prefix.
  EXPECT_NE(plain, vi);

  // A value other than 0 or 1, an unknown name and a name with no value are each refused as a bad
  // option. The handle stays 0 in every case.
  for (const char* bad : {"Simulate=2", "Bogus=1", "Simulate"}) {
    ViSession none = 0;
    EXPECT_EQ(Ivi_SpecificDriverNew("x", bad, &none), qvivi::kErrorBadOption) << bad;
    EXPECT_EQ(none, 0u);
  }
  EXPECT_EQ(Ivi_SpecificDriverNew("x", "", nullptr), qvivi::kErrorNullPointer);

  // A second dispose of the same handle is an invalid session, and queries on it answer 0.
  EXPECT_EQ(Ivi_Dispose(vi), 0);
  EXPECT_EQ(Ivi_Dispose(vi), qvivi::kErrorInvalidSession);
  EXPECT_EQ(Ivi_Simulating(vi), 0);
}

// The user chooses the session's options; what the driver and the engine say of themselves and of
// the instrument is set by the driver (option flag 4), and the error information and the channel
// count by no one.
TEST_F(EngineTest, InherentAttributesTheUserMayWrite) {
  const ViSession vi = open("Simulate=1");
  // Expected flags per attribute: 0 is writable by anyone, kFlagNotUserWritable refuses only the
  // user option, and kFlagNotWritable refuses every caller.
  const struct {
    ViAttr id;
    ViInt32 flags;
  } inherent[] = {
      {qvivi::kAttrRangeCheck, 0},
      {qvivi::kAttrQueryInstrStatus, 0},
      {qvivi::kAttrCache, 0},
      {qvivi::kAttrSimulate, 0},
      {qvivi::kAttrRecordCoercions, 0},
      {qvivi::kAttrInterchangeCheck, 0},
      {qvivi::kAttrDriverSetup, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrSpecificDriverPrefix, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrResourceDescriptor, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrLogicalName, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrSupportedInstrumentModels, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrGroupCapabilities, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrFirmwareRevision, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrManufacturer, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrInstrumentModel, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrSpecificDriverVendor, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrSpecificDriverDescription, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrClassSpecMajorVersion, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrClassSpecMinorVersion, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrSpecificDriverRevision, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrEngineAddress, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrEngineBoolean, qvivi::kFlagNotUserWritable},
      {qvivi::kAttrPrimaryError, qvivi::kFlagNotWritable},
      {qvivi::kAttrSecondaryError, qvivi::kFlagNotWritable},
      {qvivi::kAttrErrorElaboration, qvivi::kFlagNotWritable},
      {qvivi::kAttrChannelCount, qvivi::kFlagNotWritable},
  };
  for (const auto& a : inherent) {
    ViInt32 flags = -1;
    // ASSERT stops at the first attribute the engine does not know, so a later row is not checked
    // against a stale value of -1.
    ASSERT_EQ(Ivi_GetAttributeFlags(vi, a.id, &flags), 0);
    EXPECT_EQ(flags, a.flags) << a.id;
  }
  // With the user option, a not-user-writable attribute is refused and keeps the prefix given at
  // open.
  EXPECT_EQ(Ivi_SetAttributeViString(vi, "", qvivi::kAttrSpecificDriverPrefix, QVIVI_OPTION_USER, "Other"),
            qvivi::kErrorAttrNotWritable);
  EXPECT_EQ(stringAttr(vi, qvivi::kAttrSpecificDriverPrefix), "Tarvix7391");
  // The driver option writes the same kind of attribute, and such a write is not counted as set by
  // the user.
  EXPECT_EQ(Ivi_SetAttributeViString(vi, "", qvivi::kAttrInstrumentModel, QVIVI_OPTION_DRIVER, "7391"), 0);
  EXPECT_EQ(stringAttr(vi, qvivi::kAttrInstrumentModel), "7391");
  EXPECT_EQ(Ivi_AttributeWasSetByUser(vi, "", qvivi::kAttrInstrumentModel), 0);
  EXPECT_EQ(Ivi_SetAttributeViBoolean(vi, "", qvivi::kAttrCache, QVIVI_OPTION_USER, 0), 0);
  EXPECT_EQ(boolAttr(vi, qvivi::kAttrCache), 0);
}

TEST_F(EngineTest, ChannelTableNamesCountAndUnknownNames) {
  const ViSession vi = open("");
  // Names are split on commas and stripped of spaces, so "0, 1" gives "0" and "1".
  ASSERT_EQ(Ivi_BuildChannelTable(vi, "0, 1", 0, nullptr), 0);
  ViConstString name = nullptr;
  // Positions start at 1.
  ASSERT_EQ(Ivi_GetNthChannelString(vi, 1, &name), 0);
  EXPECT_STREQ(name, "0");
  ASSERT_EQ(Ivi_GetNthChannelString(vi, 2, &name), 0);
  EXPECT_STREQ(name, "1");
  // Past the end is an error here and clears the out-pointer to nullptr. The repeated-capability
  // table below answers success instead.
  EXPECT_EQ(Ivi_GetNthChannelString(vi, 3, &name), qvivi::kErrorInvalidValue);
  EXPECT_EQ(name, nullptr);
  // That refusal is the session's error until it is cleared.
  EXPECT_EQ(Ivi_ClearErrorInfo(vi), 0);
  ViInt32 count = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrChannelCount, 0, &count), 0);
  EXPECT_EQ(count, 2);

  ViConstString coerced = nullptr;
  // A known name coerces to the table's own string. Its index is its 1-based position, so "1" is
  // at 2.
  EXPECT_EQ(Ivi_CoerceChannelName(vi, "1", &coerced), 0);
  EXPECT_STREQ(coerced, "1");
  ViInt32 index = 0;
  EXPECT_EQ(Ivi_GetChannelIndex(vi, "1", &index), 0);
  EXPECT_EQ(index, 2);

  // An unknown name is refused, and the refusal is recorded as the session's primary error until
  // it is cleared.
  EXPECT_EQ(Ivi_CoerceChannelName(vi, "2", &coerced), qvivi::kErrorBadChannelName);
  ViStatus primary = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &primary), 0);
  EXPECT_EQ(primary, qvivi::kErrorBadChannelName);
  EXPECT_EQ(Ivi_ClearErrorInfo(vi), 0);
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &primary), 0);
  EXPECT_EQ(primary, 0);
  // The count is the engine's own.
  EXPECT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, qvivi::kAttrChannelCount, 0, 5),
            qvivi::kErrorAttrNotWritable);
}

TEST_F(EngineTest, RepeatedCapabilityTables) {
  const ViSession vi = open("");
  // The table starts with one name, and names are appended in call order.
  ASSERT_EQ(Ivi_BuildRepCapTable(vi, "P2PStreams", "default"), 0);
  ASSERT_EQ(Ivi_AddToRepCapTable(vi, "P2PStreams", "second"), 0);
  ViConstString name = nullptr;
  ASSERT_EQ(Ivi_GetNthRepCapName(vi, "P2PStreams", 2, &name), 0);
  EXPECT_STREQ(name, "second");
  // Past the end: success and no name.
  name = "stale";
  // name is preset to "stale" to show that the call writes nullptr rather than leaving it alone.
  EXPECT_EQ(Ivi_GetNthRepCapName(vi, "P2PStreams", 3, &name), 0);
  EXPECT_EQ(name, nullptr);
  ViConstString coerced = nullptr;
  EXPECT_EQ(Ivi_CoerceRepCapName(vi, "P2PStreams", "default", &coerced), 0);
  EXPECT_STREQ(coerced, "default");
  EXPECT_EQ(Ivi_CoerceRepCapName(vi, "P2PStreams", "third", &coerced), qvivi::kErrorBadChannelName);
  // A duplicate name is refused with the same status as an unknown one.
  EXPECT_EQ(Ivi_AddToRepCapTable(vi, "P2PStreams", "second"), qvivi::kErrorBadChannelName);

  // A repeated attribute keeps one value per instance.
  ASSERT_EQ(Ivi_AddRepeatedAttributeViInt32(vi, "P2PStreams", 1150900, "STREAM_DEPTH", 3, 0, nullptr, nullptr,
                                            nullptr),
            0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, "second", 1150900, 0, 9), 0);
  ViInt32 value = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, "default", 1150900, 0, &value), 0);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, "second", 1150900, 0, &value), 0);
  EXPECT_EQ(value, 9);
  // An instance that is not in the table is refused like an unknown channel.
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "third", 1150900, 0, &value), qvivi::kErrorBadChannelName);
  ViConstString repCap = nullptr;
  // The attribute remembers which table it was declared on.
  ASSERT_EQ(Ivi_GetAttributeRepCapName(vi, 1150900, &repCap), 0);
  EXPECT_STREQ(repCap, "P2PStreams");
  // Declaring on a table that was never built is refused.
  EXPECT_EQ(Ivi_AddRepeatedAttributeViInt32(vi, "Nothing", 1150901, "X", 0, 0, nullptr, nullptr, nullptr),
            qvivi::kErrorBadChannelName);
}

TEST_F(EngineTest, ErrorInformationPerSessionAndPerThread) {
  const ViSession vi = open("");
  const ViStatus first = static_cast<ViStatus>(0xBFFA4001);
  const ViStatus second = static_cast<ViStatus>(0xBFFA4028);
  // The first error is kept with secondary 0x11 and "first". Without overwrite, the second call
  // leaves all three.
  ASSERT_EQ(Ivi_SetErrorInfo(vi, 0, first, 0x11, "first"), 0);
  ASSERT_EQ(Ivi_SetErrorInfo(vi, 0, second, 0, "second"), 0);  // overwrite false keeps the error

  ViStatus primary = 0;
  ViStatus secondary = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &primary), 0);
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrSecondaryError, 0, &secondary), 0);
  EXPECT_EQ(primary, first);
  EXPECT_EQ(secondary, 0x11);
  EXPECT_EQ(stringAttr(vi, qvivi::kAttrErrorElaboration), "first");

  // Reading the mirror attributes does not clear; Ivi_GetErrorInfo does.
  ViChar elaboration[256] = {};
  // Ivi_GetErrorInfo returns the stored error and then clears it, as the zero read right after
  // shows.
  ASSERT_EQ(Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration), 0);
  EXPECT_EQ(primary, first);
  EXPECT_STREQ(elaboration, "first");
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &primary), 0);
  EXPECT_EQ(primary, 0);

  // A warning gives way; overwrite true replaces an error.
  ASSERT_EQ(Ivi_SetErrorInfo(vi, 0, 0x3FFA0001, 0, nullptr), 0);
  ASSERT_EQ(Ivi_SetErrorInfo(vi, 0, first, 0, nullptr), 0);
  ASSERT_EQ(Ivi_SetErrorInfo(vi, 1, second, 0, "now"), 0);
  ASSERT_EQ(Ivi_GetErrorInfo(vi, &primary, nullptr, nullptr), 0);
  EXPECT_EQ(primary, second);

  // Session 0 belongs to the calling thread.
  ASSERT_EQ(Ivi_SetErrorInfo(0, 0, first, 0, "main"), 0);
  ViStatus seen = 1;
  std::thread([&] { Ivi_GetErrorInfo(0, &seen, nullptr, nullptr); }).join();
  EXPECT_EQ(seen, 0);
  ASSERT_EQ(Ivi_GetErrorInfo(0, &primary, nullptr, elaboration), 0);
  EXPECT_EQ(primary, first);
  EXPECT_STREQ(elaboration, "main");

  // A handle that was never opened is refused.
  EXPECT_EQ(Ivi_SetErrorInfo(vi + 100, 0, first, 0, nullptr), qvivi::kErrorInvalidSession);
  // Position n maps to kErrorParameter1 + n - 1, so 5 gives kErrorParameter1 + 4.
  EXPECT_EQ(Ivi_ParamPositionError(1), qvivi::kErrorParameter1);
  EXPECT_EQ(Ivi_ParamPositionError(5), qvivi::kErrorParameter1 + 4);
  ViChar message[256] = {};
  EXPECT_EQ(Ivi_GetErrorMessage(qvivi::kErrorInvalidType, message), 0);
  EXPECT_STREQ(message, "Incorrect type for attribute.");
  // A null message buffer is refused.
  EXPECT_EQ(Ivi_GetErrorMessage(0, nullptr), qvivi::kErrorNullPointer);
}

TEST_F(EngineTest, SecondThreadWaitsForTheRecursiveLock) {
  const ViSession vi = open("");
  ViBoolean has = 0;
  // The lock is recursive: a second lock by the same thread raises the count to 2. has reports
  // whether this thread holds the lock.
  ASSERT_EQ(Ivi_LockSession(vi, &has), 0);
  ASSERT_EQ(Ivi_LockSession(vi, nullptr), 0);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(qvivi_test::lockCount(vi), 2);

  std::atomic<bool> locked{false};
  // The other thread blocks in Ivi_LockSession until both of the main thread's locks are released.
  std::thread other([&] {
    Ivi_LockSession(vi, nullptr);
    locked = true;
    Ivi_UnlockSession(vi, nullptr);
  });
  // The 20 ms sleep only shows that the other thread had not taken the lock by then. It cannot
  // prove that the thread waited.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(locked);
  // The first unlock leaves one level held, so has stays 1 and the other thread keeps waiting.
  ASSERT_EQ(Ivi_UnlockSession(vi, &has), 0);
  EXPECT_EQ(has, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(locked);
  ASSERT_EQ(Ivi_UnlockSession(vi, &has), 0);
  EXPECT_EQ(has, 0);
  // Joined before reading locked, so the other thread has certainly locked and unlocked.
  other.join();
  EXPECT_TRUE(locked);
  EXPECT_EQ(qvivi_test::lockCount(vi), 0);
  // An unlock without the lock changes nothing.
  EXPECT_EQ(Ivi_UnlockSession(vi, &has), 0);
  EXPECT_EQ(qvivi_test::lockCount(vi), 0);
}

TEST_F(EngineTest, InjectedResultsAndTheCallLog) {
  const ViSession vi = open("");
  const ViStatus error = static_cast<ViStatus>(0xBFFA0001);
  // setNextResult affects one call only: it returns the injected error and does not lock. The call
  // after it locks normally.
  qvivi_test::setNextResult(Call::LockSession, error);
  EXPECT_EQ(Ivi_LockSession(vi, nullptr), error);
  EXPECT_EQ(qvivi_test::lockCount(vi), 0);  // an error does nothing else
  EXPECT_EQ(Ivi_LockSession(vi, nullptr), 0);
  EXPECT_EQ(qvivi_test::lockCount(vi), 1);

  // setEveryResult holds until it is set back to 0. The warning comes after the work, so the first
  // unlock still drops the count to 0.
  qvivi_test::setEveryResult(Call::Ivi_UnlockSession, 0x3FFA0001);
  EXPECT_EQ(Ivi_UnlockSession(vi, nullptr), 0x3FFA0001);  // a warning after the work
  EXPECT_EQ(Ivi_UnlockSession(vi, nullptr), 0x3FFA0001);
  EXPECT_EQ(qvivi_test::lockCount(vi), 0);
  qvivi_test::setEveryResult(Call::Ivi_UnlockSession, 0);
  EXPECT_EQ(Ivi_UnlockSession(vi, nullptr), 0);

  IviScope_InterchangeCheck(vi, "Tarvix_InitiateAcquisition");
  const auto log = qvivi_test::calls();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().call, Call::IviScope_InterchangeCheck);
  EXPECT_EQ(log.back().session, vi);
  // Arguments are logged as text: the session number, then the quoted function name.
  EXPECT_EQ(log.back().arguments, std::to_string(vi) + ",\"Tarvix_InitiateAcquisition\"");
  EXPECT_STREQ(qvivi_test::callName(log.back().call), "IviScope_InterchangeCheck");
  // The only call before the injected failure is the Ivi_SpecificDriverNew made by open, so that
  // failure is entry 1. Failed calls are logged in call order too.
  EXPECT_EQ(log[1].result, error);

  // Functions without a working body answer a fixed status.
  EXPECT_EQ(Ivi_Update(vi), qvivi::kErrorNoBody);
}

TEST_F(EngineTest, Real64Classes) {
  // NaN and both infinities each map to a class. Any other finite value maps to kReal64Normal.
  const struct {
    double value;
    ViInt32 type;
  } cases[] = {{1.5, qvivi::kReal64Normal},
               {std::nan(""), qvivi::kReal64NaN},
               {HUGE_VAL, qvivi::kReal64PlusInf},
               {-HUGE_VAL, qvivi::kReal64MinusInf}};
  for (const auto& c : cases) {
    ViInt32 type = -1;
    EXPECT_EQ(Ivi_GetViReal64Type(c.value, &type), 0);
    EXPECT_EQ(type, c.type) << c.value;
    if (c.type != qvivi::kReal64Normal) {
      ViInt32 back = -1;
      // The engine's own stored value for each special class must classify back to that same
      // class.
      Ivi_GetViReal64Type(*Ivi_GetPtrToSpecialViReal64Value(c.type), &back);
      EXPECT_EQ(back, c.type);
    }
  }
}

}  // namespace
