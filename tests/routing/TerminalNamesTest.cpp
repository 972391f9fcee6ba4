#include <gtest/gtest.h>

#include <string>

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
  for (const auto& c : cases) EXPECT_EQ(qvsdo::qualifyTerminalName("Dev1", c.name), c.qualified) << c.name;
}

TEST(TerminalNames, MakeTerminalPathTrimsOnlyTheTerminal) {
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

}  // namespace
