/*
 * Tests decodeTriggerTimestamps. It takes 64-bit words whose top 3 bits name a timestamp kind (1
 * start, 2 reference, 3 sub-sample reference, 4 synchronized reference) and whose low 61 bits hold
 * its value. Each kind fills one field and sets its has-flag. The tests cover field decoding,
 * independence from word order, the absence of heap allocation, and the qverr::Exception raised
 * for ids 0 and 5-7 or for a repeated id, down to the order of members in its JSON report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

namespace {

using moonriseScopeDefaultFpga::decodeTriggerTimestamps;
using moonriseScopeDefaultFpga::TriggerTimestamps;

// Puts the id in bits 61-63 above the value. A value wider than 61 bits would spill into the id.
constexpr uint64_t word(uint64_t id, uint64_t value) { return id << 61 | value; }

void expectSame(const TriggerTimestamps& got, const TriggerTimestamps& want, const std::string& what) {
  EXPECT_EQ(got.startTrigger, want.startTrigger) << what;
  EXPECT_EQ(got.referenceTrigger, want.referenceTrigger) << what;
  EXPECT_EQ(got.subSampleReference, want.subSampleReference) << what;
  EXPECT_EQ(got.synchronizedReference, want.synchronizedReference) << what;
  EXPECT_EQ(got.hasStartTrigger, want.hasStartTrigger) << what;
  EXPECT_EQ(got.hasReferenceTrigger, want.hasReferenceTrigger) << what;
  EXPECT_EQ(got.hasSubSampleReference, want.hasSubSampleReference) << what;
  EXPECT_EQ(got.hasSynchronizedReference, want.hasSynchronizedReference) << what;
}

TEST(DecodeTriggerTimestamps, DecodesEachIdIntoItsField) {
  struct Case {
    const char* what;
    std::vector<uint64_t> words;
    TriggerTimestamps want;
  } cases[] = {
      {"empty", {}, {}},
      {"reference alone", {word(2, 77)}, {0, 77, 0.0, 0, false, true, false, false}},
      {"largest start", {0x3FFFFFFFFFFFFFFF}, {0x1FFFFFFFFFFFFFFF, 0, 0.0, 0, true, false, false, false}},
      {"sub-sample 1", {word(3, 0x08000000)}, {0, 0, 1.0, 0, false, false, true, false}},
      {"sub-sample -1", {word(3, 0xF8000000)}, {0, 0, -1.0, 0, false, false, true, false}},
      {"sub-sample -16, high bits ignored",
       {word(3, 0x1ABCDEF80000000)},
       {0, 0, -16.0, 0, false, false, true, false}},
      {"sub-sample finest", {word(3, 0x7FFFFFFF)}, {0, 0, 16 - 0x1p-27, 0, false, false, true, false}},
      {"synchronized", {word(4, 5)}, {0, 0, 0.0, 5, false, false, false, true}},
  };
  // The sub-sample field is the low 32 bits read as signed with 27 fraction bits. 0x08000000 =
  // 2^27 gives 1.0, 0xF8000000 gives -1.0, and bits above bit 31 are dropped.
  for (const Case& c : cases) expectSame(decodeTriggerTimestamps(c.words), c.want, c.what);
}

TEST(DecodeTriggerTimestamps, WordOrderDoesNotMatterAndNothingIsAllocated) {
  std::vector<uint64_t> words = {word(1, 1000), word(2, 1234), word(3, 0x04000000),
                                 word(4, 0x1000000000000000)};
  // 0x04000000 is 2^26, which is half of 2^27, hence 0.5.
  const TriggerTimestamps want{1000, 1234, 0.5, 0x1000000000000000, true, true, true, true};
  // next_permutation visits every ordering only when it starts from the sorted sequence. Four
  // words give 24 orders.
  std::sort(words.begin(), words.end());
  do {
    // Allocation counts taken before and after each call must match, so decoding may not use the
    // heap.
    const long before = qvtest::allocationCount();
    const TriggerTimestamps got = decodeTriggerTimestamps(words);
    ASSERT_EQ(qvtest::allocationCount(), before);
    expectSame(got, want, "permutation");
  } while (std::next_permutation(words.begin(), words.end()));
}

TEST(DecodeTriggerTimestamps, RejectsInvalidAndRepeatedIds) {
  struct Case {
    std::vector<uint64_t> words;
    const char* msg;
  } cases[] = {
      {{0}, "Invalid timestamp ID!"},
      {{word(1, 1), word(2, 2), word(3, 3), word(4, 4), 0}, "Invalid timestamp ID!"},
      {{word(5, 1)}, "Invalid timestamp ID!"},
      {{word(6, 1)}, "Invalid timestamp ID!"},
      {{~uint64_t{0}}, "Invalid timestamp ID!"},
      {{word(1, 1), word(1, 2)}, "Start trigger timestamp must be unique!"},
      {{word(2, 1), word(4, 1), word(2, 1)}, "Reference trigger timestamp must be unique!"},
      {{word(3, 1), word(3, 1)}, "Sub-sample reference trigger timestamp must be unique!"},
      {{word(4, 9), word(4, 9)}, "Synchronized reference trigger timestamp must be unique!"},
      // The walk stops at the first offending word.
      {{word(4, 9), word(4, 9), 0}, "Synchronized reference trigger timestamp must be unique!"},
      {{word(7, 0), word(4, 9), word(4, 9)}, "Invalid timestamp ID!"},
  };
  for (const Case& c : cases) {
    try {
      decodeTriggerTimestamps(c.words);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << c.msg;
    } catch (const qverr::Exception& e) {
      EXPECT_EQ(e.code(), -52003);
      const char* json = e.json();
      const char* constant = qverr_jsonFindMember(json, "error_constant");
      const char* file = qverr_jsonFindMember(json, "file");
      const char* line = qverr_jsonFindMember(json, "line");
      const char* component = qverr_jsonFindMember(json, "component");
      const char* msg = qverr_jsonFindMember(json, "msg");
      ASSERT_TRUE(constant && file && line && component && msg) << json;
      // The members are found as pointers into the same JSON text, so comparing them checks the
      // order error_constant, file, line, component, msg.
      EXPECT_TRUE(constant < file && file < line && line < component && component < msg) << json;
      EXPECT_EQ(qverr_jsonGetString(constant), "nQVAPALS100_tStatus_kSoftwareFault");
      EXPECT_EQ(qverr_jsonGetString(file), "moonriseScopeDefaultFpga_cpp/TimestampUtilities");
      EXPECT_EQ(qverr_jsonGetString(component), "qv7391API");
      EXPECT_EQ(qverr_jsonGetString(msg), c.msg);
    }
  }
}

}  // namespace
