/*
 * Checks the two-way mapping between ClockingTerminal values and their text names.
 * clockingTerminalFromName needs an exact match and returns 0 for any unknown text.
 * clockingTerminalName returns each value's canonical name, and "<invalid>" for values outside 1
 * to 8.
 */
#include <gtest/gtest.h>

#include <string>

#include "qvsdo/ClockingTerminal.h"

namespace {

TEST(ClockingTerminal, NamesMapExactlyAndUnknownTextIsInvalid) {
  struct Case {
    const char* name;
    int32_t terminal;
  };
  // VAL_PXI_CLOCK is an alias for value 3 and the empty string maps to 1. A difference in case, a
  // leading or trailing space, or a truncated name all give 0.
  const Case cases[] = {
      {"VAL_NO_SOURCE", 1},         {"", 1},
      {"VAL_INTERNAL_TIMEBASE", 2}, {"VAL_PXI_CLK", 3},
      {"VAL_PXI_CLOCK", 3},         {"VAL_CLK_IN", 4},
      {"VAL_CLK_OUT", 5},           {"VAL_PXIE_DSTAR_A", 6},
      {"VAL_AUX_0_CLK_IN", 7},      {"VAL_AUX_0_CLK_OUT", 8},
      {"val_pxi_clk", 0},           {"VAL_CLK_IN ", 0},
      {"VAL_AUX_0_CLK", 0},         {" VAL_NO_SOURCE", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qvsdo::clockingTerminalFromName(c.name), c.terminal) << c.name;
}

TEST(ClockingTerminal, EachValueHasItsFirstNameAndTheRoundTripNormalizes) {
  const char* names[] = {"<invalid>",         "VAL_NO_SOURCE", "VAL_INTERNAL_TIMEBASE", "VAL_PXI_CLK",
                         "VAL_CLK_IN",        "VAL_CLK_OUT",   "VAL_PXIE_DSTAR_A",      "VAL_AUX_0_CLK_IN",
                         "VAL_AUX_0_CLK_OUT", "<invalid>"};
  // Values 0 and 9 sit just outside the named range on each side; -1 is checked separately below.
  for (int32_t value = 0; value <= 9; ++value) {
    EXPECT_EQ(qvsdo::clockingTerminalName(static_cast<qvsdo::ClockingTerminal>(value)), names[value])
        << value;
  }
  EXPECT_EQ(qvsdo::clockingTerminalName(static_cast<qvsdo::ClockingTerminal>(-1)), "<invalid>");
  // A round trip through both functions turns the alias into its canonical name, and the empty
  // string into VAL_NO_SOURCE.
  EXPECT_EQ(qvsdo::clockingTerminalName(qvsdo::clockingTerminalFromName("VAL_PXI_CLOCK")), "VAL_PXI_CLK");
  EXPECT_EQ(qvsdo::clockingTerminalName(qvsdo::clockingTerminalFromName("")), "VAL_NO_SOURCE");
}

}  // namespace
