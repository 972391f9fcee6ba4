/*
 * These tests cover the linked test engine's attribute model: attributes added to a session with
 * flags, read and write callbacks and range tables, plus caching, marks for sets made by the user,
 * channel names and error recording. The callbacks readInt, writeInt and readText count their
 * calls in gCounts, which the fixture resets. A test can therefore see how often the engine went
 * to the device instead of answering from its cache. Each test gets a fresh session with caching
 * and range checking on, and qvivi_test::resetAll clears the engine before and after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QvIviTestControl.h"
#include "qvivi.h"

namespace {

// Tests add related attributes at kId + 1 through kId + 3.
constexpr ViAttr kId = 1150100;

// Counts is shared by every callback. channel holds the name the most recent callback saw.
struct Counts {
  int reads = 0;
  int writes = 0;
  std::vector<ViInt32> written;
  std::string channel;
};
Counts gCounts;

// The value returned is 40 plus the read count, so the first read gives 41 and the second 42. A
// read result therefore shows how many reads have happened.
ViStatus readInt(ViSession, ViSession, ViConstString channel, ViAttr, ViInt32* value) {
  ++gCounts.reads;
  gCounts.channel = channel;
  *value = 40 + gCounts.reads;
  return 0;
}
// Every value that reaches the device is appended to written, in order, so a test sees the writes
// the cache skipped.
ViStatus writeInt(ViSession, ViSession, ViConstString channel, ViAttr, ViInt32 value) {
  ++gCounts.writes;
  gCounts.channel = channel;
  gCounts.written.push_back(value);
  return 0;
}
// A string read callback gives its value to the engine through Ivi_SetValInStringCallback, not
// through an out parameter. The text is 15 characters, so it needs 16 bytes.
ViStatus readText(ViSession vi, ViSession, ViConstString, ViAttr id, ViConstString) {
  ++gCounts.reads;
  return Ivi_SetValInStringCallback(vi, id, "from the device");
}

class AttributeTest : public ::testing::Test {
 protected:
  // Cache=1 and RangeCheck=1 make caching and range checks apply to this session's attributes.
  AttributeTest() {
    qvivi_test::resetAll();
    gCounts = Counts{};
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Cache=1,RangeCheck=1", &vi), 0);
  }
  ~AttributeTest() override { qvivi_test::resetAll(); }

  // value starts at -1 so a read that succeeds without writing anything still shows.
  ViInt32 get(ViConstString channel = nullptr) {
    ViInt32 value = -1;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, channel, kId, 0, &value), 0);
    return value;
  }

  ViSession vi = 0;
};

TEST_F(AttributeTest, NeverCachedAttributesReadThroughEveryTime) {
  // Flag 0x400 repeats the attribute over the channel table.
  ASSERT_EQ(Ivi_BuildChannelTable(vi, "0,1", 0, nullptr), 0);
  // With these flags, each get reaches readInt and each set reaches writeInt, even a set of an
  // unchanged value. The two channels therefore read 41 and then 42.
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "POLL", 0, 0x4420, readInt, writeInt, nullptr), 0);
  EXPECT_EQ(get("0"), 41);
  EXPECT_EQ(get("1"), 42);
  EXPECT_EQ(gCounts.reads, 2);
  // The callback receives the channel name of the instance being read.
  EXPECT_EQ(gCounts.channel, "1");
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, "0", kId, 0, 5), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, "0", kId, 0, 5), 0);
  EXPECT_EQ(gCounts.writes, 2);
  ViInt32 flags = 0;
  ASSERT_EQ(Ivi_GetAttributeFlags(vi, kId, &flags), 0);
  // The flags read back exactly as they were given.
  EXPECT_EQ(flags, 0x4420);
}

TEST_F(AttributeTest, CacheSkipsAnEqualSetUntilInvalidated) {
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "POLL", 0, 0, readInt, writeInt, nullptr), 0);
  // The second set of the same 5 is skipped because the cache already holds 5.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 0, 5), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 0, 5), 0);
  EXPECT_EQ(gCounts.writes, 1);
  EXPECT_EQ(get(), 5);  // a valid cached value answers the read
  EXPECT_EQ(gCounts.reads, 0);
  ViBoolean cached = 0;
  ASSERT_EQ(Ivi_AttributeIsCached(vi, nullptr, kId, &cached), 0);
  EXPECT_EQ(cached, 1);

  // Invalidation makes even a set of the same value write again.
  ASSERT_EQ(Ivi_InvalidateAttribute(vi, nullptr, kId), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 0, 5), 0);
  EXPECT_EQ(gCounts.writes, 2);
  ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), 0);
  // The read goes to readInt, and 41 shows it is the first device read.
  EXPECT_EQ(get(), 41);  // read through after invalidation
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 0, 6), 0);
  // Both 5s were written, one before the invalidation and one after, then the 6.
  EXPECT_EQ(gCounts.written, (std::vector<ViInt32>{5, 5, 6}));

  // With caching off, every set writes.
  ViSession uncached = 0;
  // Cache=0 in the options makes both sets of 6 write, taking the count from 3 to 5.
  ASSERT_EQ(Ivi_SpecificDriverNew("x", "Cache=0", &uncached), 0);
  ASSERT_EQ(Ivi_AddAttributeViInt32(uncached, kId, "POLL", 0, 0, nullptr, writeInt, nullptr), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(uncached, nullptr, kId, 0, 6), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(uncached, nullptr, kId, 0, 6), 0);
  EXPECT_EQ(gCounts.writes, 5);
}

TEST_F(AttributeTest, UserMarksFlagsAndReset) {
  // The attribute's default value is 1 and it has no callbacks, so reads answer from the engine's
  // stored value.
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "POLL", 1, 0, nullptr, nullptr, nullptr), 0);
  // Sets with options 4 or 5 do not mark the attribute as set by the user; sets with options 0 or
  // 1 do. Each row resets first, so it sees only its own set.
  const struct {
    ViInt32 options;
    ViBoolean marked;
  } sets[] = {{4, 0}, {5, 0}, {0, 1}, {1, 1}};
  for (const auto& s : sets) {
    ASSERT_EQ(Ivi_ResetAttribute(vi, nullptr, kId), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, s.options, 9), 0);
    EXPECT_EQ(Ivi_AttributeWasSetByUser(vi, nullptr, kId), s.marked) << s.options;
  }
  // The driver's own set leaves the user's mark.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 4, 9), 0);
  // A set with option 4 leaves an existing user mark in place.
  EXPECT_EQ(Ivi_AttributeWasSetByUser(vi, nullptr, kId), 1);
  EXPECT_EQ(get(), 9);
  ASSERT_EQ(Ivi_ResetAttribute(vi, nullptr, kId), 0);
  EXPECT_EQ(Ivi_AttributeWasSetByUser(vi, nullptr, kId), 0);
  // Reset clears the current mark but not the record that the user ever set the attribute, and it
  // restores the default 1.
  EXPECT_EQ(Ivi_AttributeEverSetByUser(vi, nullptr, kId), 1);
  EXPECT_EQ(get(), 1);

  // Flag 0x10 refuses only the option-1 set, 0x4 refuses both sets, and 0x8 refuses neither.
  const struct {
    ViInt32 flags;
    ViStatus withUser;
    ViStatus withDriver;
  } flags[] = {{0x10, qvivi::kErrorAttrNotWritable, 0},
               {0x4, qvivi::kErrorAttrNotWritable, qvivi::kErrorAttrNotWritable},
               {0x8, 0, 0}};
  for (const auto& f : flags) {
    ASSERT_EQ(Ivi_SetAttributeFlags(vi, kId, f.flags), 0);
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 1, 3), f.withUser) << f.flags;
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 4, 3), f.withDriver) << f.flags;
  }
  ViInt32 value = 0;
  // With 0x8 still set, the option-1 read is refused, while the option-0 read succeeds and sees
  // the 3 from the option-4 set.
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, kId, 1, &value), qvivi::kErrorAttrNotReadable);
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, kId, 0, &value), 0);
  EXPECT_EQ(value, 3);
}

TEST_F(AttributeTest, RangeTableRefusesValuesOutside) {
  IviRangeTablePtr table = nullptr;
  ASSERT_EQ(Ivi_RangeTableNew(vi, 1, qvivi::kRangeRanged, 1, 1, &table), 0);
  ASSERT_EQ(Ivi_SetRangeTableEntry(table, 0, 0, 32767, 0, nullptr, 0), 0);
  // Only index 0 is used. Entry 2 lies past the end, so it is refused and the table reports 1
  // entry.
  ASSERT_EQ(Ivi_SetRangeTableEnd(table, 1), 0);
  EXPECT_EQ(Ivi_SetRangeTableEntry(table, 2, 0, 1, 0, nullptr, 0), qvivi::kErrorInvalidValue);
  ViInt32 entries = -1;
  ASSERT_EQ(Ivi_GetRangeTableNumEntries(table, &entries), 0);
  EXPECT_EQ(entries, 1);
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "POLL", 1, 0, nullptr, nullptr, table), 0);
  // Both bounds are inclusive: 0 and 32767 pass, while 32768 and -1 are refused. The check gives
  // the same answers as the set.
  const struct {
    ViInt32 value;
    ViStatus status;
  } cases[] = {{0, 0}, {32767, 0}, {32768, qvivi::kErrorInvalidValue}, {-1, qvivi::kErrorInvalidValue}};
  for (const auto& c : cases) {
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, nullptr, kId, 0, c.value), c.status) << c.value;
    EXPECT_EQ(Ivi_CheckAttributeViInt32(vi, nullptr, kId, 0, c.value), c.status) << c.value;
  }
  // Range checking off lets the set through.
  ViSession unchecked = 0;
  // With RangeCheck=0 the same table lets 40000 through.
  ASSERT_EQ(Ivi_SpecificDriverNew("x", "RangeCheck=0", &unchecked), 0);
  ASSERT_EQ(Ivi_AddAttributeViInt32(unchecked, kId, "POLL", 1, 0, nullptr, nullptr, table), 0);
  EXPECT_EQ(Ivi_SetAttributeViInt32(unchecked, nullptr, kId, 0, 40000), 0);
  ASSERT_EQ(Ivi_Dispose(unchecked), 0);

  ViInt32 index = -1;
  ViInt32 max = 0;
  // 100 falls in entry 0, whose maximum is 32767.
  ASSERT_EQ(Ivi_GetViInt32EntryFromValue(100, table, nullptr, &max, nullptr, &index, nullptr, nullptr), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(max, 32767);
  // Index 1 is past the single entry.
  EXPECT_EQ(Ivi_GetViInt32EntryFromIndex(1, table, nullptr, nullptr, nullptr, nullptr, nullptr),
            qvivi::kErrorInvalidValue);
  ASSERT_EQ(Ivi_DeleteAttribute(vi, kId), 0);
  ASSERT_EQ(Ivi_RangeTableFree(vi, table, 0), 0);
}

TEST_F(AttributeTest, CoercedTableAndEntryQueries) {
  IviRangeTablePtr table = nullptr;
  // Entry 0 covers 0 to 1 and coerces to 1.0, with command "low" and value 10. Entry 1 covers 1 to
  // 5 and coerces to 5.0, with command "high" and value 20. Setting 2.5 therefore stores 5.0.
  ASSERT_EQ(Ivi_RangeTableNew(vi, 2, qvivi::kRangeCoerced, 1, 1, &table), 0);
  ASSERT_EQ(Ivi_SetRangeTableEntry(table, 0, 0.0, 1.0, 1.0, "low", 10), 0);
  ASSERT_EQ(Ivi_SetRangeTableEntry(table, 1, 1.0, 5.0, 5.0, "high", 20), 0);
  ASSERT_EQ(Ivi_AddAttributeViReal64(vi, kId, "RANGE", 1.0, 0, nullptr, nullptr, table, 0), 0);
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi, nullptr, kId, 0, 2.5), 0);
  ViReal64 value = 0;
  ASSERT_EQ(Ivi_GetAttributeViReal64(vi, nullptr, kId, 0, &value), 0);
  EXPECT_EQ(value, 5.0);

  ViReal64 coerced = 0;
  ViInt32 index = -1;
  ViInt32 cmdValue = 0;
  ViString cmd = nullptr;
  // Every lookup resolves to the same two entries. "high" gives index 1 and command value 20,
  // command value 10 gives "low", coerced 5.0 gives index 1, and index 0 gives coerced 1.0. A
  // value of 7.0 lies in no entry and is refused.
  ASSERT_EQ(Ivi_GetViReal64EntryFromString("high", table, nullptr, nullptr, &coerced, &index, &cmdValue), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(cmdValue, 20);
  ASSERT_EQ(Ivi_GetViReal64EntryFromCmdValue(10, table, nullptr, nullptr, &coerced, &index, &cmd), 0);
  EXPECT_STREQ(cmd, "low");
  ASSERT_EQ(Ivi_GetViReal64EntryFromCoercedVal(5.0, table, &index), 0);
  EXPECT_EQ(index, 1);
  ASSERT_EQ(Ivi_GetViReal64EntryFromIndex(0, table, nullptr, nullptr, &coerced, &cmd, nullptr), 0);
  EXPECT_EQ(coerced, 1.0);
  EXPECT_EQ(Ivi_GetViReal64EntryFromValue(7.0, table, nullptr, nullptr, nullptr, &index, nullptr, nullptr),
            qvivi::kErrorInvalidValue);
  ASSERT_EQ(Ivi_DeleteAttribute(vi, kId), 0);
  ASSERT_EQ(Ivi_RangeTableFree(vi, table, 0), 0);
}

TEST_F(AttributeTest, TypesStringsCallbacksAndEnumeration) {
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "POLL", 1, 0, readInt, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViString(vi, kId + 1, "TEXT", "default", 0x20, readText, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi, kId + 2, "ADDR", nullptr, 0x18, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViInt64(vi, kId + 3, "WIDE", 1LL << 40, 0, nullptr, nullptr, nullptr), 0);

  ViReal64 real = 0;
  // The attribute's registered type must match the accessor's type.
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi, nullptr, kId, 0, &real), qvivi::kErrorInvalidType);
  EXPECT_EQ(Ivi_SetAttributeViString(vi, nullptr, kId, 0, "x"), qvivi::kErrorInvalidType);
  // The null value address is refused before the unknown id 999 is looked up.
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, 999, 0, nullptr), qvivi::kErrorNullPointer);
  ViInt32 value = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, 999, 0, &value), qvivi::kErrorInvalidAttribute);
  // Adding an id that already exists is refused.
  EXPECT_EQ(Ivi_AddAttributeViInt32(vi, kId, "AGAIN", 1, 0, nullptr, nullptr, nullptr),
            qvivi::kErrorBadOption);

  // A short buffer gets the needed size; -1 means large enough; 0 asks for the size only.
  ViChar buffer[32] = {};
  // A 5-byte buffer receives the 4 characters "from" plus the NUL, and the call returns the 16
  // bytes the full text needs.
  EXPECT_EQ(Ivi_GetAttributeViString(vi, nullptr, kId + 1, 0, 5, buffer), 16);
  EXPECT_STREQ(buffer, "from");
  EXPECT_EQ(Ivi_GetAttributeViString(vi, nullptr, kId + 1, 0, 0, nullptr), 16);
  EXPECT_EQ(Ivi_GetAttributeViString(vi, nullptr, kId + 1, 0, -1, buffer), 0);
  EXPECT_STREQ(buffer, "from the device");
  // All three string gets reached readText, the size-only query included.
  EXPECT_EQ(gCounts.reads, 3);

  ViInt64 wide = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt64(vi, nullptr, kId + 3, 0, &wide), 0);
  EXPECT_EQ(wide, 1LL << 40);

  ViAddr callback = nullptr;
  // The callback comes back as the address that was registered, but only when asked for under the
  // attribute's own type.
  ASSERT_EQ(Ivi_GetAttrCallback(vi, kId, qvivi::kTypeViInt32, qvivi::kCallbackRead, &callback), 0);
  EXPECT_EQ(callback, reinterpret_cast<ViAddr>(&readInt));
  ASSERT_EQ(Ivi_GetAttrCallback(vi, kId + 1, qvivi::kTypeViString, qvivi::kCallbackRead, &callback), 0);
  EXPECT_EQ(callback, reinterpret_cast<ViAddr>(&readText));
  EXPECT_EQ(Ivi_GetAttrCallback(vi, kId, qvivi::kTypeViReal64, qvivi::kCallbackRead, &callback),
            qvivi::kErrorInvalidType);

  ViInt32 count = 0;
  ASSERT_EQ(Ivi_GetNumAttributes(vi, &count), 0);
  ViAttr last = 0;
  // Indexes start at 1, so index count names the attribute added last, kId + 3, and count + 1 is
  // refused.
  ASSERT_EQ(Ivi_GetNthAttribute(vi, count, &last), 0);
  EXPECT_EQ(last, kId + 3);
  ViChar name[16] = {};
  ASSERT_EQ(Ivi_GetAttributeName(vi, last, sizeof name, name), 0);
  EXPECT_STREQ(name, "WIDE");
  ViInt32 type = 0;
  ASSERT_EQ(Ivi_GetAttributeType(vi, last, &type), 0);
  EXPECT_EQ(type, qvivi::kTypeViInt64);
  EXPECT_EQ(Ivi_GetNthAttribute(vi, count + 1, &last), qvivi::kErrorInvalidValue);
  // An unknown id answers false rather than returning an error.
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi, nullptr, kId), 1);
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi, nullptr, 999), 0);
  EXPECT_EQ(Ivi_SessionIsAvailable(vi), 1);
}

// Only the primary code of the session's error information is read.
ViStatus primaryError(ViSession vi) {
  ViStatus primary = 0;
  EXPECT_EQ(Ivi_GetErrorInfo(vi, &primary, nullptr, nullptr), 0);
  return primary;
}

// Every refusal is the session's error information, as the engine's own errors are; an error
// recorded before stays.
TEST_F(AttributeTest, EveryRefusalIsRecordedAndAnEarlierErrorStays) {
  // The table is built by hand and ended by an entry carrying the end string, with no call to
  // Ivi_RangeTableNew.
  IviRangeTableEntry entries[] = {{0, 32767, 0, nullptr, 0}, {0, 0, 0, QVIVI_RANGE_TABLE_END_STRING, 0}};
  IviRangeTable table = {qvivi::kRangeRanged, 1, 1, nullptr, entries};
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "POLL", 1, 0, nullptr, nullptr, &table), 0);
  ASSERT_EQ(
      Ivi_AddAttributeViInt64(vi, kId + 1, "LENGTH", 0, qvivi::kFlagNotWritable, nullptr, nullptr, nullptr),
      0);
  // Flags 0x18 combine the user-set refusal of 0x10 with the user-read refusal of 0x8.
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId + 2, "HIDDEN", 0, 0x18, nullptr, nullptr, nullptr), 0);
  ViInt32 value = 0;
  ViReal64 real = 0;
  ViInt32 flags = 0;
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    ViStatus code;
  } refusals[] = {
      {"a value outside the range table", [&] { return Ivi_SetAttributeViInt32(vi, "", kId, 1, 32768); },
       qvivi::kErrorInvalidValue},
      {"the check of it", [&] { return Ivi_CheckAttributeViInt32(vi, "", kId, 1, -1); },
       qvivi::kErrorInvalidValue},
      {"a read-only attribute", [&] { return Ivi_SetAttributeViInt64(vi, "", kId + 1, 4, 5); },
       qvivi::kErrorAttrNotWritable},
      {"the user's set of one not the user's", [&] { return Ivi_SetAttributeViInt32(vi, "", kId + 2, 1, 5); },
       qvivi::kErrorAttrNotWritable},
      {"the user's read of one hidden from the user",
       [&] { return Ivi_GetAttributeViInt32(vi, "", kId + 2, 1, &value); }, qvivi::kErrorAttrNotReadable},
      {"an unknown attribute", [&] { return Ivi_GetAttributeViInt32(vi, "", 999, 0, &value); },
       qvivi::kErrorInvalidAttribute},
      {"the flags of an unknown attribute", [&] { return Ivi_GetAttributeFlags(vi, 999, &flags); },
       qvivi::kErrorInvalidAttribute},
      {"the wrong type", [&] { return Ivi_GetAttributeViReal64(vi, "", kId, 0, &real); },
       qvivi::kErrorInvalidType},
      {"a null value address", [&] { return Ivi_GetAttributeViInt32(vi, "", kId, 0, nullptr); },
       qvivi::kErrorNullPointer},
  };
  // Each refusal must become the primary error. After an earlier error is recorded, the same
  // refusal still returns its code but leaves the earlier error in place. None of the refused sets
  // touches POLL's value of 1.
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(Ivi_ClearErrorInfo(vi), 0);
    EXPECT_EQ(r.call(), r.code);
    EXPECT_EQ(primaryError(vi), r.code);
    ASSERT_EQ(Ivi_SetErrorInfo(vi, 0, qvivi::kErrorNoBody, 0, "earlier"), 0);
    EXPECT_EQ(r.call(), r.code);
    EXPECT_EQ(primaryError(vi), qvivi::kErrorNoBody);
  }
  // The session's one value holds what it held.
  EXPECT_EQ(get(), 1);
}

// A channel argument names instances of the attribute: of a session-wide attribute none (null or
// ""), of a channel-based one a channel of its table, or, where a call reaches several, a list, ""
// or "IVI_ALL_CHANNELS" for all of them; the last also reaches a session-wide attribute's value.
// The questions answered with a boolean answer false for a name they refuse and leave no error.
TEST_F(AttributeTest, ChannelNamesNameTheAttributesInstances) {
  // Channels "0" and "1" form the table that the repeated attribute kId + 1 follows. kId stays
  // session-wide and reaches readInt and writeInt.
  ASSERT_EQ(Ivi_BuildChannelTable(vi, "0,1", 0, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kId, "SESSION_WIDE", 1, 0, readInt, writeInt, nullptr), 0);
  ASSERT_EQ(
      Ivi_AddRepeatedAttributeViInt32(vi, "Channel", kId + 1, "PER_CHANNEL", 1, 0, nullptr, nullptr, nullptr),
      0);
  // The calls in one accept a single instance; the calls in many may reach several.
  ViInt32 value = 0;
  ViBoolean cached = 0;
  // Calls that name one instance, then calls that may name several.
  const std::vector<std::function<ViStatus(ViConstString, ViAttr)>> one = {
      [&](ViConstString ch, ViAttr id) { return Ivi_GetAttributeViInt32(vi, ch, id, 0, &value); },
      [&](ViConstString ch, ViAttr id) { return Ivi_ValidateAttrForChannel(vi, ch, id); },
      [&](ViConstString ch, ViAttr id) { return Ivi_ValidateAttribute(vi, ch, id); },
      [&](ViConstString ch, ViAttr id) { return Ivi_ValidateAttrForRepCapName(vi, ch, id); },
      [&](ViConstString ch, ViAttr id) { return Ivi_AttributeIsCached(vi, ch, id, &cached); },
  };
  const std::vector<std::function<ViStatus(ViConstString, ViAttr)>> many = {
      [&](ViConstString ch, ViAttr id) { return Ivi_SetAttributeViInt32(vi, ch, id, 0, 5); },
      [&](ViConstString ch, ViAttr id) { return Ivi_CheckAttributeViInt32(vi, ch, id, 0, 5); },
      [&](ViConstString ch, ViAttr id) { return Ivi_InvalidateAttribute(vi, ch, id); },
      [&](ViConstString ch, ViAttr id) { return Ivi_ResetAttribute(vi, ch, id); },
  };
  // namesOne and namesMany give the expected acceptance for each group. For example,
  // "IVI_ALL_CHANNELS" on the session-wide attribute is refused by the single-instance calls but
  // accepted by the others, and null on the per-channel attribute means all of its channels.
  const struct {
    ViAttr id;
    ViConstString channel;
    bool namesOne;
    bool namesMany;
  } cases[] = {
      {kId, nullptr, true, true},
      {kId, "", true, true},
      {kId, "0", false, false},
      {kId, "bogus", false, false},
      {kId, "IVI_ALL_CHANNELS", false, true},
      {kId + 1, "1", true, true},
      {kId + 1, "", false, true},
      {kId + 1, "0,1", false, true},
      {kId + 1, "IVI_ALL_CHANNELS", false, true},
      {kId + 1, "7", false, false},
      {kId + 1, nullptr, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " on " + (c.channel != nullptr ? c.channel : "null"));
    for (const auto& [calls, accepted] : {std::pair{&one, c.namesOne}, std::pair{&many, c.namesMany}}) {
      for (const auto& call : *calls) {
        ASSERT_EQ(Ivi_ClearErrorInfo(vi), 0);
        // Every refused name returns kErrorBadChannelName and records it as the primary error.
        const ViStatus expected = accepted ? 0 : qvivi::kErrorBadChannelName;
        EXPECT_EQ(call(c.channel, c.id), expected);
        EXPECT_EQ(primaryError(vi), expected);
      }
    }
    // This set marks every instance: "" covers the session-wide value and "0,1" both channels. The
    // boolean queries then answer true only where the name picks out one instance.
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, c.id == kId ? "" : "0,1", c.id, 0, 9), 0);
    ASSERT_EQ(Ivi_ClearErrorInfo(vi), 0);
    EXPECT_EQ(Ivi_AttributeWasSetByUser(vi, c.channel, c.id), c.namesOne ? 1 : 0);
    EXPECT_EQ(Ivi_AttributeEverSetByUser(vi, c.channel, c.id), c.namesOne ? 1 : 0);
    // A boolean query that refused the name leaves no error behind.
    EXPECT_EQ(primaryError(vi), 0);
  }
  // The session-wide attribute's callbacks see no channel name, whatever reached its value.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi, "IVI_ALL_CHANNELS", kId, 0, 11), 0);
  // Writes reaching the session-wide value through "IVI_ALL_CHANNELS" still show writeInt an empty
  // channel name.
  EXPECT_EQ(gCounts.channel, "");
  ASSERT_EQ(Ivi_InvalidateAttribute(vi, nullptr, kId), 0);
  // Invalidation sends the read to readInt, which returns at least 41 and also sees "".
  EXPECT_NE(get(""), 0);
  EXPECT_EQ(gCounts.channel, "");
}

TEST_F(AttributeTest, InherentStringsFromTestControl) {
  // Test control writes one of the engine's built-in string attributes, which is then read back
  // like any other.
  ASSERT_EQ(qvivi_test::setInherentString(vi, 1050512, "7391"), 0);
  ViChar buffer[16] = {};
  ASSERT_EQ(Ivi_GetAttributeViString(vi, "", 1050512, 0, sizeof buffer, buffer), 0);
  EXPECT_STREQ(buffer, "7391");
  // kAttrCache is not a string attribute, so setting a string into it is refused with
  // kErrorInvalidType.
  EXPECT_EQ(qvivi_test::setInherentString(vi, qvivi::kAttrCache, "x"), qvivi::kErrorInvalidType);
  ASSERT_EQ(qvivi_test::setInherentInt32(vi, 1050515, 4), 0);
  ViInt32 major = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, 1050515, 0, &major), 0);
  EXPECT_EQ(major, 4);
}

}  // namespace
