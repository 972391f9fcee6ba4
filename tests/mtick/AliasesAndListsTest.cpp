/*
 * Checks the mtick alias table and the comma-joined string lists. makeMtickAttributeAliases must
 * hold exactly the listed library ids, in that order, each with its session id and converted flag.
 * add keeps the first mapping of an id and raises when an id is aliased to itself.
 * joinMtickStringList and splitMtickStringList convert between an array and one comma-separated
 * string, and the cases show that the two are not inverses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaisedError.h"
#include "qvsdo/mtick/AliasedAttributeMap.h"
#include "qvsdo/mtick/MtickUtilities.h"

namespace {

TEST(MtickAliases, SessionTableAndLookups) {
  const qvsdo::AliasedAttributeMap map = qvsdo::makeMtickAttributeAliases();
  const struct {
    int32_t library;
    int32_t session;
    bool converted;
  } expected[] = {{4872, 1150087, true},  {4885, 1150090, false}, {4886, 1150002, true},
                  {4932, 1150088, false}, {5127, 1150053, true},  {5145, 1250012, true},
                  {5172, 1250013, true},  {5252, 1250016, false}, {8545, 1150007, true},
                  {8640, 1150103, false}, {8794, 1150261, false}};
  ASSERT_EQ(map.entries().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(map.entries()[i].libraryId, expected[i].library);
    EXPECT_EQ(map.toSessionId(expected[i].library), expected[i].session);
    EXPECT_EQ(map.isConverted(expected[i].library), expected[i].converted);
  }
  // An id with no entry, even one that is a session id, maps to itself and is not converted.
  EXPECT_EQ(map.toSessionId(1150088), 1150088);
  EXPECT_FALSE(map.isConverted(1150087));
}

TEST(MtickAliases, AddRefusesSelfAliasAndKeepsTheFirstEntry) {
  qvsdo::AliasedAttributeMap map;
  map.add(7, 70, false);
  map.add(7, 71, true);
  EXPECT_EQ(map.toSessionId(7), 70);
  EXPECT_FALSE(map.isConverted(7));

  // raised runs the call and returns the error it raised; afterwards the map still holds only its
  // first entry.
  const auto error = qvtest::raised([&] { map.add(9, 9, false); });
  EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA000F));
  EXPECT_EQ(error.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x0F)");
  EXPECT_EQ(error.file, "qvsdo/mtick/AliasedAttributeMap");
  EXPECT_EQ(error.line, 29);
  EXPECT_EQ(error.orderedData, R"([{"type":"comment","comment":"Cannot alias an attribute with itself."}])");
  EXPECT_EQ(map.entries().size(), 1u);
}

TEST(MtickStringLists, JoinAndSplit) {
  const char* const values[] = {"A", "", "B,C"};
  // Commas inside an item are not escaped, so "B,C" can no longer be told apart from two items.
  EXPECT_EQ(qvsdo::joinMtickStringList(values, 3), "A,,B,C");
  EXPECT_EQ(qvsdo::joinMtickStringList(values, 0), "");
  const auto nullArray = qvtest::raised([] { qvsdo::joinMtickStringList(nullptr, 0); });
  EXPECT_EQ(nullArray.code, static_cast<int32_t>(0xBFFF003C));
  EXPECT_EQ(nullArray.file, "qvsdo/mtick/MtickUtilities");
  EXPECT_EQ(nullArray.line, 18);

  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {{"", {""}},     {",,", {""}},         {"A", {"A"}},
               {",A,", {"A"}}, {"A,,B", {"A", "B"}}, {" A , B", {" A ", " B"}}};
  // Splitting drops empty items and keeps spaces, but input with no item, such as "" or ",,",
  // gives one empty item.
  for (const auto& c : cases) EXPECT_EQ(qvsdo::splitMtickStringList(c.text), c.items) << c.text;
}

}  // namespace
