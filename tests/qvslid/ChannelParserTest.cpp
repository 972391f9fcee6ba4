// The channel-list grammar over an in-memory table of "0" to "3", and the iteration of its result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InMemoryRepCapInfo.h"
#include "ParserTestSupport.h"
#include "platform/Trace.h"
#include "qvslid/grammar/ChannelParser.h"

namespace {

using qvslidtest::expectParserError;
using qvtest::StatusHolder;

// Runs a NullChannelParser over a four-name InMemoryRepCapInfo table and checks what each list
// yields: the positions from indices(), the errorText, and, for refused lists, the code, constant,
// source file and line that expectParserError compares. A parse writes into the StatusHolder
// passed to it, and a status that already holds an error stops the next parse from doing anything.
// The iterator tests redirect the platform trace sink and assertion hook so that an assertion can
// be checked without ending the process. The three codes below are only compared against the
// status code.
constexpr int32_t kUnknownName = static_cast<int32_t>(0xBFFA0020);
constexpr int32_t kDuplicate = static_cast<int32_t>(0xBFFA003E);
constexpr int32_t kBadName = static_cast<int32_t>(0xBFFA0054);

// Copies the indices range into a vector so that EXPECT_EQ can compare a whole result, an empty
// one included.
std::vector<uint32_t> positions(const qvslid::ChannelParser& parser) {
  return {parser.indices().begin(), parser.indices().end()};
}

class ChannelLists : public ::testing::Test {
 protected:
  // Each name sits at the position it spells, "0" at 0 through "3" at 3, so every expected
  // position below also reads as the name that produced it.
  qvtest::InMemoryRepCapInfo table_{{"0", "1", "2", "3"}};
  qvslid::NullChannelParser parser_{&table_};
};

TEST_F(ChannelLists, Positions) {
  struct Case {
    const char* list;
    std::vector<uint32_t> positions;
  };
  // Both "-" and ":" join a range, which runs either way ("3-0" descends). Blanks around names and
  // a trailing comma are dropped, and empty, blank or null lists give no positions and no error.
  const Case cases[] = {
      {"0-3", {0, 1, 2, 3}},
      {"0:3", {0, 1, 2, 3}},
      {"3-0", {3, 2, 1, 0}},
      {" 0 , 1 ,", {0, 1}},
      {"2 - 3,0", {2, 3, 0}},
      {"1:1", {1}},
      {"", {}},
      {" \t\n", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE cannot take a null pointer, so the null case is labelled "null".
    SCOPED_TRACE(c.list != nullptr ? c.list : "null");
    StatusHolder status;
    parser_.parse(c.list, status.status);
    EXPECT_EQ(status.code(), 0) << status.json();
    EXPECT_EQ(positions(parser_), c.positions);
    EXPECT_EQ(parser_.errorText(), "");
  }
}

TEST_F(ChannelLists, Refusals) {
  struct Case {
    const char* list;
    int32_t code;
    const char* constant;
    int32_t line;
    const char* errorText;
  };
  // errorText holds the offending piece: the repeated name for a duplicate, the whole item for a
  // bad one with its inner and trailing blanks kept ("0?2 "), an empty text for an empty item
  // (",0", "0,,1"), and for a range only the end that is not in the table ("9").
  const Case cases[] = {
      {"0,0", kDuplicate, "ivierrors::ERR_DUPLICATE_CHANNEL_STRING", 229, "0"},
      {"0-1,1", kDuplicate, "ivierrors::ERR_DUPLICATE_CHANNEL_STRING", 229, "1"},
      {"3-0,2", kDuplicate, "ivierrors::ERR_DUPLICATE_CHANNEL_STRING", 229, "2"},
      {"0 1", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 66, "0 1"},
      {"1, 0?2 ,3", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 66, "0?2 "},
      {"0-", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 151, "0-"},
      {"0- ,1", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 151, "0- "},
      {",0", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 114, ""},
      {"0,,1", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 114, ""},
      {"-1", kBadName, "ivierrors::ERR_BAD_CHANNEL_NAME", 114, "-1"},
      {"5", kUnknownName, "ivierrors::ERR_UNKNOWN_CHANNEL_NAME", 322, "5"},
      {"0-9", kUnknownName, "ivierrors::ERR_UNKNOWN_CHANNEL_NAME", 322, "9"},
      {"[0]", kUnknownName, "ivierrors::ERR_UNKNOWN_CHANNEL_NAME", 322, "[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    StatusHolder status;
    parser_.parse(c.list, status.status);
    expectParserError(status, c.code, c.constant, "ChannelParser", c.line);
    EXPECT_EQ(parser_.errorText(), c.errorText);
  }
  // The next parse starts afresh.
  StatusHolder status;
  parser_.parse("2", status.status);
  // These checks follow thirteen refusals in a row on the same parser_, yet neither positions nor
  // error text remain from them.
  EXPECT_EQ(positions(parser_), std::vector<uint32_t>{2});
  EXPECT_EQ(parser_.errorText(), "");
}

TEST_F(ChannelLists, InvalidTableKnowsNoName) {
  // The false argument marks the table invalid, so even "0", which it holds, is refused as
  // unknown.
  qvtest::InMemoryRepCapInfo invalid({"0", "1"}, false);
  qvslid::ChannelParser parser(&invalid);
  StatusHolder status;
  parser.parse("0", status.status);
  expectParserError(status, kUnknownName, "ivierrors::ERR_UNKNOWN_CHANNEL_NAME", "ChannelParser", 322);
  // An earlier error: nothing happens.
  parser_.parse("0", status.status);
  // The status still holds the error from the first parse, so parser_ does not fill any positions,
  // even though its own table is valid.
  EXPECT_TRUE(parser_.indices().empty());
}

TEST_F(ChannelLists, BlankListExpansion) {
  struct Case {
    const char* list;
    bool blankMeansAll;
    const char* expanded;
  };
  const Case cases[] = {
      {" ", true, "0,1,2,3"}, {nullptr, true, "0,1,2,3"}, {"", false, ""}, {" 2 ", true, " 2 "}};
  for (const Case& c : cases) {
    StatusHolder status;
    qvhtl::String out;
    out.assign("old", status.status);
    parser_.expandChannelList(c.list, c.blankMeansAll, out, status.status);
    EXPECT_EQ(std::string(out.view()), c.expanded);
    EXPECT_EQ(status.code(), 0);
  }
}

TEST_F(ChannelLists, IterationGivesNamesInListOrder) {
  StatusHolder status;
  parser_.parse("3-1,0", status.status);
  std::vector<std::string> names;
  // Dereferencing gives names, not positions, in list order, so the range "3-1" comes out
  // descending before "0".
  for (auto it = parser_.begin(); it != parser_.end(); ++it) names.push_back(*it);
  EXPECT_EQ(names, (std::vector<std::string>{"3", "2", "1", "0"}));
}

// These are globals because the sink and the hook are captureless lambdas converted to plain
// function pointers.
std::string g_trace;
std::string g_assertion;

TEST_F(ChannelLists, IteratorWithoutTableAsserts) {
  qvapal_setTraceSink([](void*, const char* line) { g_trace += line; }, nullptr);
  const qvapal_AssertionHook previous = qvapal_setAssertionHook([](const char* text) { g_assertion = text; });
  const uint32_t position = 0;
  // A null table trips the iterator's assertion: one trace line is written, the replaced hook
  // records the text, and the dereference then yields "".
  const qvslid::ChannelStringIterator it(nullptr, &position);
  EXPECT_STREQ(*it, "");
  // Both are restored before the checks, so later tests run with the default hook and no sink.
  qvapal_setAssertionHook(previous);
  qvapal_setTraceSink(nullptr, nullptr);
  EXPECT_EQ(g_trace, "[Tarvix7391|ChannelStringIterator|137] !!!ASSERT!!!\n");
  EXPECT_EQ(g_assertion, "ASSERT(_capInfo != NULL)");
}

TEST(AssertionHook, StopsTheProcessUnlessReplaced) {
  // With the default hook, reporting an assertion ends the process, which EXPECT_DEATH observes in
  // a child. The empty pattern accepts any output.
  EXPECT_DEATH(qvapal_reportAssertion("c", "s", 1, "x"), "");
}

}  // namespace
