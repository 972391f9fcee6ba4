/*
 * Table tests for the qvsdo terminal-name helpers: qualifying a name on a device, building a path,
 * trimming, mapping driver values to terminal names, and parsing a comma list into a
 * case-insensitive set. Each row pairs an input with the exact expected text, and the input is
 * streamed into the failure message to show which case broke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvsdo/TerminalNames.h"

namespace {

TEST(TerminalNames, QualifyTerminalName) {
  const struct {
    const char* name;
    const char* qualified;
  } cases[] = {
      {" PFI0 ", "/Dev1/PFI0"},
      {"PFI0", "/Dev1/PFI0"},
      {"\t\n\v\f\r PXI_Trig0\r\n", "/Dev1/PXI_Trig0"},
      {"/Dev2/PFI0", "/Dev2/PFI0"},
      {"  /Dev2/PFI0 ", "/Dev2/PFI0"},
      {"/a/b", "/a/b"},
      {"/a/", "/Dev1//a/"},
      {"", ""},
      {" \t ", ""},
      {"/ab", "/Dev1//ab"},      // three characters: not yet a path
      {"/abc", "/Dev1//abc"},    // no second slash
      {"a/b/c", "/Dev1/a/b/c"},  // a path starts with a slash
      {"AUX0/PFI3", "/Dev1/AUX0/PFI3"},
      {"\xC2\xA0PFI0", "/Dev1/\xC2\xA0PFI0"},  // only the listed white space is trimmed
  };
  // The name is trimmed first, and an empty result stays empty. A path of the form "/a/b" is kept
  // as it is, while anything else, even "/a/" or "/ab", gets "/Dev1/" in front.
  for (const auto& c : cases) EXPECT_EQ(qvsdo::qualifyTerminalName("Dev1", c.name), c.qualified) << c.name;
}

TEST(TerminalNames, MakeTerminalPathTrimsOnlyTheTerminal) {
  // Only the terminal is trimmed; the device is used as given, and a leading slash in the terminal
  // does not make it a path.
  EXPECT_EQ(qvsdo::makeTerminalPath("Dev1", " PFI0\r\n"), "/Dev1/PFI0");
  EXPECT_EQ(qvsdo::makeTerminalPath(" Dev 1 ", "/x"), "/ Dev 1 //x");
  EXPECT_EQ(qvsdo::makeTerminalPath("Dev1", ""), "/Dev1/");
}

TEST(TerminalNames, Trimming) {
  const struct {
    const char* text;
    const char* left;
    const char* right;
    const char* both;
  } cases[] = {
      {"\t PFI0 \r\n", "PFI0 \r\n", "\t PFI0", "PFI0"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"a b", "a b", "a b", "a b"},
      {"\v\fx\v\f", "x\v\f", "\v\fx", "x"},
  };
  // Each case is trimmed three ways, each on a fresh copy, with "both" meaning left then right.
  // Only space, \t, \n, \v, \f and \r count as white space.
  for (const auto& c : cases) {
    std::string left = c.text;
    std::string right = c.text;
    std::string both = c.text;
    qvsdo::trimLeft(left);
    qvsdo::trimRight(right);
    qvsdo::trimLeft(both);
    qvsdo::trimRight(both);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(both, c.both);
  }
}

TEST(TerminalNames, NormalizeTerminalNameMapsDriverValuesExactly) {
  const struct {
    const char* value;
    const char* name;
  } cases[] = {
      {"VAL_IMMEDIATE", ""},
      {"VAL_NO_SOURCE", ""},
      {"VAL_KELB_6", "PXI_Trig6"},
      {"VAL_TTL6", "PXI_Trig6"},
      {"VAL_ECL1", "PXI_Trig6"},
      {"VAL_ECL0", "PXI_Trig5"},
      {"VAL_PXI_STAR", "PXI_Star"},
      {"val_pfi_1", "val_pfi_1"},  // letter case counts
      {"Val_PFI_1", "Val_PFI_1"},
      {"VAL_PFI_1 ", "VAL_PFI_1 "},  // not trimmed
      {" VAL_IMMEDIATE", " VAL_IMMEDIATE"},
      {"VAL_PFI_8", "VAL_PFI_8"},
      {"VAL_PFI_10", "VAL_PFI_10"},
      {"VAL_PFI_", "VAL_PFI_"},
      {"VAL_AUX_0_PFI_8", "VAL_AUX_0_PFI_8"},
      {"VAL_KELB_8", "VAL_KELB_8"},
      {"VAL_ECL2", "VAL_ECL2"},
      {"PXI_Trig0", "PXI_Trig0"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qvsdo::normalizeTerminalName(c.value), c.name) << c.value;
    // isNoTerminal holds exactly when the mapped name is empty: for VAL_IMMEDIATE, VAL_NO_SOURCE
    // and the empty string.
    EXPECT_EQ(qvsdo::isNoTerminal(c.value), std::string(c.name).empty()) << c.value;
  }
  // Digits 0 to 7 map under all four prefixes, while the table above leaves 8 and two-digit
  // numbers as written, e.g. VAL_PFI_8 stays VAL_PFI_8.
  for (char digit = '0'; digit <= '7'; ++digit) {
    const std::string d(1, digit);
    EXPECT_EQ(qvsdo::normalizeTerminalName("VAL_PFI_" + d), "PFI" + d);
    EXPECT_EQ(qvsdo::normalizeTerminalName("VAL_AUX_0_PFI_" + d), "AUX0/PFI" + d);
    EXPECT_EQ(qvsdo::normalizeTerminalName("VAL_KELB_" + d), "PXI_Trig" + d);
    EXPECT_EQ(qvsdo::normalizeTerminalName("VAL_TTL" + d), "PXI_Trig" + d);
  }
}

TEST(TerminalNames, ParseTerminalListKeepsNamesAsWritten) {
  using Names = std::vector<std::string>;
  const struct {
    const char* text;
    Names names;  // in set order
  } cases[] = {
      {"VAL_PFI_1,,VAL_IMMEDIATE, PXI_Trig0", {" PXI_Trig0", "VAL_PFI_1"}},
      {"", {}},
      {",,,", {}},
      {"VAL_NO_SOURCE,VAL_IMMEDIATE", {}},
      {"PFI1,pfi1", {"PFI1"}},
      {"PFI1 ,PFI1", {"PFI1", "PFI1 "}},  // no trimming: two names
      {"PFI0;PFI1 PFI2", {"PFI0;PFI1 PFI2"}},
      {" ,\t", {"\t", " "}},
      {"VAL_PFI_0,", {"VAL_PFI_0"}},
  };
  for (const auto& c : cases) {
    // Empty items and no-terminal values are dropped, nothing is trimmed, and duplicates that
    // differ only in case keep the first spelling. The set orders by character code, so " ,\t"
    // yields tab before space and " PXI_Trig0" comes before VAL_PFI_1.
    const midt::types::NoCaseStringSet parsed = qvsdo::parseTerminalList(c.text);
    EXPECT_EQ(Names(parsed.begin(), parsed.end()), c.names) << c.text;
  }
}

}  // namespace
