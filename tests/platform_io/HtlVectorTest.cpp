// The status-passing vector: growth, null fill, refusals and the earlier error.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "StatusHolder.h"
#include "platform/HtlString.h"
#include "platform/HtlVector.h"

namespace {

using qvtest::StatusHolder;

// Twenty single pushes force several growths; the std::vector mirrors every operation, so the
// final comparison checks order as well as content.
TEST(HtlVector, PointersGrowAndFillWithNull) {
  StatusHolder status;
  qvhtl::Vector<const char*> vector;
  const char* const words[] = {"a", "b", "c"};
  std::vector<const char*> expected;
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(vector.pushBack(words[i % 3], status.status));
    expected.push_back(words[i % 3]);
  }
  EXPECT_TRUE(vector.append(words, status.status));
  expected.insert(expected.end(), words, words + 3);
  // A range out of the vector itself, across a growth.
  EXPECT_TRUE(vector.append(vector.view(), status.status));
  // 23 is the size before the self-append (20 pushed plus 3 appended), so the vector doubles to
  // 46.
  expected.insert(expected.end(), expected.begin(), expected.begin() + 23);
  EXPECT_EQ(std::vector<const char*>(vector.begin(), vector.end()), expected);
  // Growing from 46 to 50 fills the four new slots with nullptr; shrinking to 2 then keeps the
  // first two.
  EXPECT_TRUE(vector.resize(50, status.status));
  for (size_t i = 46; i < 50; ++i) EXPECT_EQ(vector[i], nullptr);
  EXPECT_TRUE(vector.resize(2, status.status));
  EXPECT_EQ(vector.size(), 2u);
  EXPECT_EQ(status.code(), 0);
}

// Strings are moved in, so growth has to relocate elements that own memory; resize
// default-constructs the new ones, which leaves index 31 empty.
TEST(HtlVector, ElementsThatOwnMemory) {
  StatusHolder status;
  qvhtl::Vector<qvhtl::String> vector;
  for (int i = 0; i < 30; ++i) {
    qvhtl::String s;
    s.assign(std::to_string(i), status.status);
    EXPECT_TRUE(vector.pushBack(std::move(s), status.status));
  }
  for (int i = 0; i < 30; ++i) EXPECT_EQ(std::string(vector[i].view()), std::to_string(i));
  EXPECT_TRUE(vector.resize(32, status.status));
  EXPECT_TRUE(vector[31].empty());
  EXPECT_EQ(status.code(), 0);
}

// Eight elements are pushed first, so each refusal can be checked against an unchanged size and an
// unchanged data pointer.
TEST(HtlVector, GrowthFailureLeavesTheVectorAndReports) {
  qvhtl::Vector<uint64_t> vector;
  StatusHolder status;
  for (uint64_t i = 0; i < 8; ++i) vector.pushBack(i, status.status);
  const uint64_t* before = vector.data();
  struct Case {
    const char* what;
    std::function<bool(qverr::Status&)> grow;
  };
  const Case cases[] = {
      {"allocation refused",
       [&](qverr::Status& s) {
         // failAllocationAfter(0) makes the next allocation fail. The -1 call restores normal
         // allocation before the result is returned, so the later cases allocate normally.
         qvtest::failAllocationAfter(0);
         const bool grown = vector.pushBack(9, s);
         qvtest::failAllocationAfter(-1);
         return grown;
       }},
      {"size beyond memory", [&](qverr::Status& s) { return vector.resize(SIZE_MAX / 4, s); }},
      {"range beyond memory",
       [&](qverr::Status& s) {
         return vector.append(std::span<const uint64_t>(vector.data(), SIZE_MAX / 8), s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh holder, since a status keeps the first error it receives.
    StatusHolder failed;
    EXPECT_FALSE(c.grow(failed.status));
    EXPECT_EQ(failed.code(), -52000);
    EXPECT_EQ(failed.text("error_constant"), "qvapalerr_memoryFull");
    EXPECT_EQ(vector.size(), 8u);
    EXPECT_EQ(vector.data(), before);
    // Nothing runs once the status holds an error.
    EXPECT_FALSE(vector.pushBack(1, failed.status));
    EXPECT_FALSE(vector.resize(1, failed.status));
    EXPECT_EQ(vector.size(), 8u);
  }
  // The original eight values survive all three refusals.
  for (uint64_t i = 0; i < 8; ++i) EXPECT_EQ(vector[i], i);
}

}  // namespace
