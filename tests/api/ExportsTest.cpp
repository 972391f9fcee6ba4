// The status convention, the error stores, the string-buffer rule, typed access and the failures of
// the per-call procedure, through the exports.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApiRig.h"

namespace apitest {
namespace {

using qvtest::StatusHolder;

// A label for failure messages, paired with a call that takes the handle and status under test.
struct NamedCall {
  const char* name;
  std::function<int32_t(uint64_t, qverr::Status*)> call;
};

// One call per export that takes a session handle. The output variables are static so that the
// capture-less lambdas can point at them. text serves both as the string buffer and as Fetch's
// single buffer.
std::vector<NamedCall> callsWithAHandle() {
  static int32_t i32;
  static int64_t i64;
  static double f64;
  static uint8_t byte;
  static uint64_t u64;
  static char text[8];
  return {
      {"Commit", [](uint64_t h, qverr::Status* s) { return TarvixSDI_Commit(h, s); }},
      {"Initiate", [](uint64_t h, qverr::Status* s) { return TarvixSDI_Initiate(h, s); }},
      {"Abort", [](uint64_t h, qverr::Status* s) { return TarvixSDI_Abort(h, s); }},
      {"Fetch", [](uint64_t h, qverr::Status* s) {
         // One buffer and one waveform-info slot, the info pointer left null.
         void* buffers[] = {text};
         TarvixSDI_WaveformInfo* infos[] = {nullptr};
         return TarvixSDI_Fetch(h, 0.0, buffers, infos, s);
       }},
      {"SendSoftwareTriggerEdge", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SendSoftwareTriggerEdge(h, 0, s); }},
      {"ResetAttribute", [](uint64_t h, qverr::Status* s) { return TarvixSDI_ResetAttribute(h, "0", kVerticalRange, s); }},
      {"ReleaseAllRoutes", [](uint64_t h, qverr::Status* s) { return TarvixSDI_ReleaseAllRoutes(h, s); }},
      {"SetAttributeInt32", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeInt32(h, "", kRisAverages, 2, s); }},
      {"SetAttributeInt64", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeInt64(h, "", kNumberOfRecords, 2, s); }},
      {"SetAttributeDouble", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeDouble(h, "0", kVerticalRange, 1.0, s); }},
      {"SetAttributeBoolean", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeBoolean(h, "0", kChannelEnabled, 1, s); }},
      {"SetAttributeString", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeString(h, "", kTimebaseSource, "", s); }},
      {"SetAttributeUIntPtr", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeUIntPtr(h, "", kRangeTable, 0, s); }},
      {"GetAttributeInt32", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeInt32(h, "", kRisAverages, &i32, s); }},
      {"GetAttributeInt64", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeInt64(h, "", kNumberOfRecords, &i64, s); }},
      {"GetAttributeDouble", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeDouble(h, "0", kVerticalRange, &f64, s); }},
      {"GetAttributeBoolean", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeBoolean(h, "0", kChannelEnabled, &byte, s); }},
      {"GetAttributeUIntPtr", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeUIntPtr(h, "", kRangeTable, &u64, s); }},
      {"GetAttributeWithOptionsInt32", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsInt32(h, "", kRisAverages, 0, &i32, s); }},
      {"GetAttributeWithOptionsInt64", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsInt64(h, "", kNumberOfRecords, 0, &i64, s); }},
      {"GetAttributeWithOptionsDouble", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsDouble(h, "0", kVerticalRange, 0, &f64, s); }},
      {"GetAttributeWithOptionsBoolean", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsBoolean(h, "0", kChannelEnabled, 0, &byte, s); }},
      {"GetAttributeWithOptionsString", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsString(h, "", kTimebaseSource, 0, text, sizeof text, s); }},
      {"GetAttributeString", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeString(h, "", kTimebaseSource, text, sizeof text, s); }},
  };
}

TEST(Exports, HandleZeroOrAClosedHandleIsInvalidEverywhere) {
  Opened opened;
  openSimulated(opened, "Closed");
  const uint64_t closed = opened.handle;
  StatusHolder closing;
  // Closed with a status, then zeroed so that Opened does not close it a second time.
  ASSERT_EQ(TarvixSDI_CloseSession(closed, &closing.status), 0);
  opened.handle = 0;

  for (uint64_t handle : {uint64_t{0}, closed}) {
    for (const NamedCall& call : callsWithAHandle()) {
      StatusHolder status;
      // Every export reports the handle failure by name under component qv7391API, with no usage
      // entry in the JSON.
      EXPECT_EQ(call.call(handle, &status.status), kInvalidHandle) << call.name;
      EXPECT_EQ(status.text("error_constant"), "Errors::invalidSessionHandleError") << call.name;
      EXPECT_EQ(status.text("component"), "qv7391API");
      EXPECT_EQ(status.json().find("usage"), std::string::npos) << status.json();
    }
    StatusHolder status;
    // Closing again also fails, but here the error constant is the hexadecimal text rather than
    // the name the other exports give.
    EXPECT_EQ(TarvixSDI_CloseSession(handle, &status.status), kInvalidHandle);
    EXPECT_EQ(status.text("error_constant"), "0xBFFA1190");
  }
}

TEST(Exports, ANegativeIncomingCodeIsReturnedAndNothingHappens) {
  Opened opened;
  openSimulated(opened, "Negative");
  // The status already holds a negative code, kInvalidValue.
  StatusHolder held(kInvalidValue);
  for (const NamedCall& call : callsWithAHandle()) {
    // Each call returns the incoming code unchanged and does nothing, so the attribute sets in the
    // list are not applied.
    EXPECT_EQ(call.call(opened.handle, &held.status), kInvalidValue) << call.name;
  }
  uint64_t handle = 77;
  EXPECT_EQ(TarvixSDI_OpenSimulatedSession("NegativeOpen", 0, &handle, &held.status), kInvalidValue);
  // Even a null handle pointer is not reported: the incoming code is returned, and handle keeps
  // 77.
  EXPECT_EQ(TarvixSDI_OpenSimulatedSession("NegativeOpen", 0, nullptr, &held.status), kInvalidValue);
  EXPECT_EQ(handle, 77u);
  EXPECT_EQ(TarvixSDI_CloseSession(opened.handle, &held.status), kInvalidValue);
  // The held status gains no text from any of these calls.
  EXPECT_EQ(held.json(), "");

  // This read succeeds, which shows that the refused close left the session open.
  int32_t averages = 0;
  StatusHolder read;
  ASSERT_EQ(TarvixSDI_GetAttributeInt32(opened.handle, "", kRisAverages, &averages, &read.status), 0);
  EXPECT_NE(averages, 2);  // the set above did not happen
}

TEST(Exports, AHeldWarningSurvivesSuccessAndAnErrorReplacesIt) {
  Opened opened;
  openControlled(opened, "Warnings");
  // From here on, each commit on this session merges kOtherWarning into its call status.
  opened.session->commitWarning = kOtherWarning;

  StatusHolder fresh;
  // A fresh status takes the commit's warning, both as its code and as the result.
  EXPECT_EQ(TarvixSDI_Commit(opened.handle, &fresh.status), kOtherWarning);
  EXPECT_EQ(fresh.code(), kOtherWarning);

  StatusHolder held(kWarning);
  EXPECT_EQ(TarvixSDI_SetAttributeInt32(opened.handle, "", kRisAverages, 2, &held.status), kWarning);
  // A held warning is kept across a success and also over the commit's own, different warning.
  EXPECT_EQ(TarvixSDI_Commit(opened.handle, &held.status), kWarning);
  EXPECT_EQ(held.code(), kWarning);

  // Edge 9 is refused with kInvalidValue, which replaces the held warning.
  EXPECT_EQ(TarvixSDI_SendSoftwareTriggerEdge(opened.handle, 9, &held.status), kInvalidValue);
  EXPECT_EQ(held.code(), kInvalidValue);
  // The error constant is recorded as expression text.
  EXPECT_EQ(held.text("error_constant"), "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");

  // Without a status the operation's warning is still the result.
  EXPECT_EQ(TarvixSDI_Commit(opened.handle, nullptr), kOtherWarning);
  // A warning reported without a status leaves the session's store empty, so its size reads 0.
  EXPECT_EQ(TarvixSDI_getLastErrorJSON(opened.handle, nullptr, 0), 0u);
}

TEST(Exports, WithoutAStatusTheFirstErrorIsKeptUntilCleared) {
  Opened opened;
  openSimulated(opened, "Stores");
  // A session whose store was never written reports size 0, even when a buffer size is given.
  EXPECT_EQ(TarvixSDI_getLastErrorJSON(opened.handle, nullptr, 100), 0u);
  TarvixSDI_clearLastError(0);
  // Snapshot of the process store (handle 0), to show that session errors leave it alone.
  const std::string processBefore = lastError(0);

  EXPECT_EQ(TarvixSDI_SendSoftwareTriggerEdge(opened.handle, 9, nullptr), kInvalidValue);
  int32_t value = 0;
  // A second status-less error, kNotFound, does not replace the first.
  EXPECT_EQ(TarvixSDI_GetAttributeInt32(opened.handle, "", 999999, &value, nullptr), kNotFound);
  const std::string first = lastError(opened.handle);
  // The kept text is the first error's, whose constant ends in 0x10 as kInvalidValue does.
  EXPECT_NE(first.find("0x3FFA0000L) + 0x10)"), std::string::npos) << first;
  EXPECT_EQ(lastError(0), processBefore);

  // A short buffer holds the text's start, terminated; the result is the whole size.
  char small[10];
  std::memset(small, 'x', sizeof small);
  // The result counts the terminator, first.size() + 1, while the buffer receives 9 characters and
  // a terminating zero.
  EXPECT_EQ(TarvixSDI_getLastErrorJSON(opened.handle, small, sizeof small), first.size() + 1);
  EXPECT_EQ(std::string(small), first.substr(0, 9));
  // A null buffer with a nonzero size still reports the full size.
  EXPECT_EQ(TarvixSDI_getLastErrorJSON(opened.handle, nullptr, 500), first.size() + 1);

  // A caller with a status changes no store.
  StatusHolder status;
  EXPECT_EQ(TarvixSDI_GetAttributeInt32(opened.handle, "", 999999, &value, &status.status), kNotFound);
  EXPECT_EQ(lastError(opened.handle), first);

  TarvixSDI_clearLastError(opened.handle);
  char cleared[8];
  // A cleared store holds "{}", size 3 with its terminator, unlike the 0 of a store never written.
  EXPECT_EQ(TarvixSDI_getLastErrorJSON(opened.handle, cleared, sizeof cleared), 3u);
  EXPECT_STREQ(cleared, "{}");
}

TEST(Exports, FailuresWithoutASessionGoToTheProcessStore) {
  TarvixSDI_clearLastError(0);
  EXPECT_EQ(lastError(0), "{}");
  // A null handle pointer with no status gives kInvalidParameter, stored in the process store
  // because no session exists.
  EXPECT_EQ(TarvixSDI_OpenSimulatedSession("ProcessStore", 0, nullptr, nullptr), kInvalidParameter);
  const std::string stored = lastError(0);
  EXPECT_NE(stored.find("0x3FFA0000L) + 0x0F)"), std::string::npos) << stored;
  // An unknown handle reads the process's store and clears nothing.
  EXPECT_EQ(lastError(987654321), stored);
  // Clearing through an unknown handle leaves the process store as it was.
  TarvixSDI_clearLastError(987654321);
  EXPECT_EQ(lastError(0), stored);
  // A status-less failure on an unknown handle does not replace the error the process store
  // already holds.
  EXPECT_EQ(TarvixSDI_Commit(987654321, nullptr), kInvalidHandle);
  EXPECT_EQ(lastError(0), stored);
  TarvixSDI_clearLastError(0);
  // Once the process store is cleared, the invalid-handle error is recorded there.
  EXPECT_EQ(TarvixSDI_Commit(987654321, nullptr), kInvalidHandle);
  EXPECT_NE(lastError(0).find("Errors::invalidSessionHandleError"), std::string::npos);
  // Cleared again so that later tests find the process store empty.
  TarvixSDI_clearLastError(0);
}

TEST(Exports, StringsFollowTheBufferRule) {
  Opened opened;
  openSimulated(opened, "Strings");
  StatusHolder set;
  ASSERT_EQ(TarvixSDI_SetAttributeString(opened.handle, "", kTimebaseSource, "VAL_INTERNAL_TIMEBASE", &set.status), 0)
      << set.json();
  char whole[256] = {};
  StatusHolder status;
  const int32_t length = TarvixSDI_GetAttributeString(opened.handle, "", kTimebaseSource, whole, sizeof whole,
                                                      &status.status);
  ASSERT_EQ(length, 0) << status.json();
  const std::string value = whole;
  ASSERT_FALSE(value.empty());
  // Buffer size needed for the value and its terminating zero.
  const auto required = static_cast<int32_t>(value.size() + 1);

  char buffer[256];
  std::memset(buffer, 'x', sizeof buffer);
  // A null buffer reports the required size, whatever size is given.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsString(opened.handle, "", kTimebaseSource, 0, nullptr, 100, nullptr),
            required);
  // Size 0 also reports it and writes nothing, so buffer[0] is still 'x'.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsString(opened.handle, "", kTimebaseSource, 0, buffer, 0, nullptr),
            required);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsString(opened.handle, "", kTimebaseSource, 0, buffer, 1, nullptr),
            required);
  // Size 1 holds only the terminator.
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsString(opened.handle, "", kTimebaseSource, 0, buffer, 3, nullptr),
            required);
  // Size 3 holds the first two characters and the terminator.
  EXPECT_EQ(std::string(buffer), value.substr(0, 2));
  // A buffer of exactly the required size gets the whole value, and the call returns 0.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsString(opened.handle, "", kTimebaseSource, 0, buffer,
                                                    static_cast<uint64_t>(required), nullptr),
            0);
  EXPECT_EQ(std::string(buffer), value);
  StatusHolder warned(kWarning);
  // With a held warning and a buffer large enough, the warning is the result.
  EXPECT_EQ(TarvixSDI_GetAttributeString(opened.handle, "", kTimebaseSource, buffer, sizeof buffer, &warned.status),
            kWarning);
  // With a held warning and a short buffer, the required size is the result instead of the
  // warning.
  EXPECT_EQ(TarvixSDI_GetAttributeString(opened.handle, "", kTimebaseSource, buffer, 1, &warned.status), required);

  // A failed read leaves the buffer as it was.
  std::memset(buffer, 'x', sizeof buffer);
  // kRisAverages is an int32 attribute, so the string read fails with kWrongType and writes
  // nothing.
  EXPECT_EQ(TarvixSDI_GetAttributeString(opened.handle, "", kRisAverages, buffer, sizeof buffer, nullptr), kWrongType);
  EXPECT_EQ(buffer[0], 'x');
}

TEST(TypedAccess, AValueTypeOtherThanTheAttributesFails) {
  Opened opened;
  openSimulated(opened, "Types");
  StatusHolder set;
  // Setting a double on the int32 kRisAverages fails. The error is named errorWrongAttributeType,
  // and the JSON records the attribute id 1150070 as its value.
  EXPECT_EQ(TarvixSDI_SetAttributeDouble(opened.handle, "", kRisAverages, 2.0, &set.status), kWrongType);
  EXPECT_EQ(set.text("error_constant"), "errorWrongAttributeType");
  EXPECT_NE(set.json().find("\"value\":1150070"), std::string::npos) << set.json();

  double value = -1.0;
  StatusHolder deviceWide;
  // A null channel is accepted for the device-wide attribute. The usage text names the attribute
  // identifier but not the channel name, and value stays -1.0.
  EXPECT_EQ(TarvixSDI_GetAttributeDouble(opened.handle, nullptr, kRisAverages, &value, &deviceWide.status), kWrongType);
  EXPECT_EQ(deviceWide.text("error_constant"), "(((-2147483647L-1) + 0x3FFA0000L) + 0x14)");
  EXPECT_NE(deviceWide.json().find("kUsageTypeAttributeIdentifier"), std::string::npos);
  EXPECT_EQ(deviceWide.json().find("kUsageTypeChannelName"), std::string::npos);
  EXPECT_EQ(value, -1.0);

  StatusHolder perChannel;
  // For a per-channel attribute the usage text also mentions the channel name.
  EXPECT_EQ(TarvixSDI_GetAttributeDouble(opened.handle, "0", kVerticalCoupling, &value, &perChannel.status),
            kWrongType);
  EXPECT_NE(perChannel.json().find("kUsageTypeChannelName"), std::string::npos) << perChannel.json();

  uint64_t address = 0;
  StatusHolder pointer;
  EXPECT_EQ(TarvixSDI_GetAttributeUIntPtr(opened.handle, "", kRangeTable, &address, &pointer.status), 0)
      << pointer.json();
  // The range table attribute reads back a nonzero address.
  EXPECT_NE(address, 0u);
}

TEST(TypedAccess, ReadOptions) {
  Opened opened;
  openSimulated(opened, "Options");
  int32_t value = -1;
  // Options 0 and 1 both read the enumeration attribute.
  for (int32_t option : {0, 1}) {
    StatusHolder status;
    EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsInt32(opened.handle, "", kAcquisitionType, option, &value,
                                                     &status.status),
              0)
        << status.json();
    EXPECT_GE(value, 0);
  }
  StatusHolder enumDefault;
  // Option 2 fails with kWrongType on the enumeration attribute but succeeds on the int32
  // kRisAverages.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsInt32(opened.handle, "", kAcquisitionType, 2, &value,
                                                   &enumDefault.status),
            kWrongType);
  StatusHolder intDefault;
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsInt32(opened.handle, nullptr, kRisAverages, 2, &value,
                                                   &intDefault.status),
            0);
  StatusHolder badOption;
  // Option 3 is refused with kInvalidParameter and no usage entry.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsInt32(opened.handle, "", kAcquisitionType, 3, &value,
                                                   &badOption.status),
            kInvalidParameter);
  EXPECT_EQ(badOption.text("error_constant"), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0F)");
  EXPECT_EQ(badOption.json().find("usage"), std::string::npos);
  StatusHolder missing;
  // With an unknown attribute the result is kNotFound, even though option 3 is also invalid.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsInt32(opened.handle, "", 999999, 3, &value, &missing.status), kNotFound);

  // The desired value is the one asked for; the current one is coerced.
  StatusHolder status;
  ASSERT_EQ(TarvixSDI_SetAttributeDouble(opened.handle, "0", kVerticalRange, 0.33, &status.status), 0)
      << status.json();
  double desired = 0.0, current = 0.0;
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsDouble(opened.handle, "0", kVerticalRange, 1, &desired, &status.status), 0);
  EXPECT_EQ(desired, 0.33);
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsDouble(opened.handle, "0", kVerticalRange, 0, &current, &status.status), 0)
      << status.json();
  EXPECT_NE(current, 0.33);
  double plain = 0.0;
  // The plain read gives the same value as option 0, the coerced one.
  EXPECT_EQ(TarvixSDI_GetAttributeDouble(opened.handle, "0", kVerticalRange, &plain, &status.status), 0);
  EXPECT_EQ(plain, current);
}

TEST(TypedAccess, NullAndEmptyChannelsBytesAndNullPointers) {
  Opened opened;
  openSimulated(opened, "Channels");
  StatusHolder status;
  // A null channel on the set and an empty one on the read address the same device-wide value.
  ASSERT_EQ(TarvixSDI_SetAttributeInt32(opened.handle, nullptr, kRisAverages, 4, &status.status), 0) << status.json();
  int32_t averages = 0;
  EXPECT_EQ(TarvixSDI_GetAttributeInt32(opened.handle, "", kRisAverages, &averages, &status.status), 0);
  EXPECT_EQ(averages, 4);
  ASSERT_EQ(TarvixSDI_SetAttributeInt64(opened.handle, "", kNumberOfRecords, 3, &status.status), 0) << status.json();
  int64_t records = 0;
  // The reverse also holds, empty on the set and null on the read, here with option 1.
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsInt64(opened.handle, nullptr, kNumberOfRecords, 1, &records,
                                                   &status.status),
            0);
  EXPECT_EQ(records, 3);

  // Any byte but 0 is true; reads give 0 or 1.
  uint8_t enabled = 7;
  ASSERT_EQ(TarvixSDI_SetAttributeBoolean(opened.handle, "1", kChannelEnabled, 0, &status.status), 0);
  EXPECT_EQ(TarvixSDI_GetAttributeWithOptionsBoolean(opened.handle, "1", kChannelEnabled, 1, &enabled, &status.status), 0);
  EXPECT_EQ(enabled, 0);
  // A set of 2 reads back as 1.
  ASSERT_EQ(TarvixSDI_SetAttributeBoolean(opened.handle, "1", kChannelEnabled, 2, &status.status), 0);
  EXPECT_EQ(TarvixSDI_GetAttributeBoolean(opened.handle, "1", kChannelEnabled, &enabled, &status.status), 0)
      << status.json();
  EXPECT_EQ(enabled, 1);

  // Each call passes a null pointer where an output or input is required, and every one fails with
  // kInvalidParameter.
  for (const NamedCall& call : std::vector<NamedCall>{
           {"GetAttributeInt32", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeInt32(h, "", kRisAverages, nullptr, s); }},
           {"GetAttributeInt64", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeInt64(h, "", kNumberOfRecords, nullptr, s); }},
           {"GetAttributeDouble", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeDouble(h, "0", kVerticalRange, nullptr, s); }},
           {"GetAttributeBoolean", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeBoolean(h, "0", kChannelEnabled, nullptr, s); }},
           {"GetAttributeUIntPtr", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeUIntPtr(h, "", kRangeTable, nullptr, s); }},
           {"GetAttributeWithOptionsInt32", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsInt32(h, "", kRisAverages, 0, nullptr, s); }},
           {"GetAttributeWithOptionsInt64", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsInt64(h, "", kNumberOfRecords, 0, nullptr, s); }},
           {"GetAttributeWithOptionsDouble", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsDouble(h, "0", kVerticalRange, 0, nullptr, s); }},
           {"GetAttributeWithOptionsBoolean", [](uint64_t h, qverr::Status* s) { return TarvixSDI_GetAttributeWithOptionsBoolean(h, "0", kChannelEnabled, 0, nullptr, s); }},
           {"SetAttributeString", [](uint64_t h, qverr::Status* s) { return TarvixSDI_SetAttributeString(h, "", kTimebaseSource, nullptr, s); }},
           {"Fetch without buffers", [](uint64_t h, qverr::Status* s) {
              TarvixSDI_WaveformInfo* infos[] = {nullptr};
              return TarvixSDI_Fetch(h, 0.0, nullptr, infos, s);
            }},
           {"Fetch without waveform records", [](uint64_t h, qverr::Status* s) {
              void* buffers[] = {nullptr};
              return TarvixSDI_Fetch(h, 0.0, buffers, nullptr, s);
            }},
       }) {
    StatusHolder failed;
    EXPECT_EQ(call.call(opened.handle, &failed.status), kInvalidParameter) << call.name;
    EXPECT_EQ(failed.text("error_constant"), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0F)") << call.name;
  }
}

TEST(PerCallProcedure, AFailureUncommitsOnlyWhileTheHardwareIsNotReady) {
  Opened opened;
  openControlled(opened, "Uncommit");
  StatusHolder status;
  ASSERT_EQ(TarvixSDI_Commit(opened.handle, &status.status), 0) << status.json();
  ASSERT_EQ(state(opened), kSessionStateCommitted);
  // While the hardware is ready, a refused trigger leaves the session committed.
  EXPECT_EQ(TarvixSDI_SendSoftwareTriggerEdge(opened.handle, 9, nullptr), kInvalidValue);
  EXPECT_EQ(state(opened), kSessionStateCommitted);

  opened.session->hardwareReady = false;
  char buffer[8];
  // With the hardware not ready, a kNotFound from a string read still leaves the session
  // committed.
  EXPECT_EQ(TarvixSDI_GetAttributeString(opened.handle, "", 999999, buffer, sizeof buffer, nullptr), kNotFound);
  EXPECT_EQ(state(opened), kSessionStateCommitted);
  // The refused trigger, however, drops the session back to kSessionStateVerified.
  EXPECT_EQ(TarvixSDI_SendSoftwareTriggerEdge(opened.handle, 9, nullptr), kInvalidValue);
  EXPECT_EQ(state(opened), kSessionStateVerified);
  // Empties the session's store, filled by the status-less failures above.
  TarvixSDI_clearLastError(opened.handle);
}

TEST(PerCallProcedure, ExceptionsOfAnyKindBecomeStatuses) {
  Opened opened;
  openControlled(opened, "Exceptions");
  struct Case {
    std::function<void()> raise;
    int32_t code;
    const char* what;
  };
  // A std::exception keeps its what() text, and any other thrown value becomes "unknown exception"
  // with kSoftwareFault; bad_alloc gives kOutOfMemory.
  const Case cases[] = {
      {[] { throw std::runtime_error("broken rule"); }, kSoftwareFault, "broken rule"},
      {[] { throw std::bad_alloc(); }, kOutOfMemory, "std::bad_alloc"},
      {[] { throw 42; }, kSoftwareFault, "unknown exception"},
  };
  for (const Case& c : cases) {
    opened.session->onAbort = c.raise;
    StatusHolder status;
    EXPECT_EQ(TarvixSDI_Abort(opened.handle, &status.status), c.code) << c.what;
    EXPECT_EQ(status.text("std_exception_what"), c.what);
    EXPECT_EQ(status.text("component"), "qv7391API");
    // A status built from an exception holds no error_constant or translator entry.
    EXPECT_EQ(status.json().find("error_constant"), std::string::npos);
    EXPECT_EQ(status.json().find("translator"), std::string::npos);
    const std::string json = status.json();
    const size_t first = json.find("\"file\"");
    EXPECT_NE(json.find("\"file\"", first + 1), std::string::npos) << json;
  }
  // Without a status, into the session's store.
  opened.session->onAbort = [] { throw 42; };
  EXPECT_EQ(TarvixSDI_Abort(opened.handle, nullptr), kSoftwareFault);
  EXPECT_NE(lastError(opened.handle).find("unknown exception"), std::string::npos);
  // Cleared so that later aborts on this session run ScopeSession::abort again.
  opened.session->onAbort = nullptr;
}

}  // namespace
}  // namespace apitest
