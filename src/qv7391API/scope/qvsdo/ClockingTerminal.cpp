/*
 * Maps clock terminal names to values and back through one ten-row table searched front to back. A
 * name lookup returns the value of the first row whose text matches, and a value lookup returns
 * the text of the first row holding that value; the list helper applies the value lookup to each
 * element.
 */
#include "qvsdo/ClockingTerminal.h"

#include <array>
#include <utility>

namespace qvsdo {

namespace {

// In lookup order; the first row of a terminal holds its name.
constexpr std::array<std::pair<std::string_view, ClockingTerminal>, 10> kNames{{
    {"VAL_NO_SOURCE", kClockingTerminalNoSource},
    {"", kClockingTerminalNoSource},
    {"VAL_INTERNAL_TIMEBASE", kClockingTerminalInternalTimebase},
    {"VAL_PXI_CLK", kClockingTerminalPxiClk},
    {"VAL_PXI_CLOCK", kClockingTerminalPxiClk},
    {"VAL_CLK_IN", kClockingTerminalClkIn},
    {"VAL_CLK_OUT", kClockingTerminalClkOut},
    {"VAL_PXIE_DSTAR_A", kClockingTerminalPxieDstarA},
    {"VAL_AUX_0_CLK_IN", kClockingTerminalAux0ClkIn},
    {"VAL_AUX_0_CLK_OUT", kClockingTerminalAux0ClkOut},
}};

}  // namespace

// The comparison is plain string_view equality, so a name with a leading or trailing space is
// unknown.
ClockingTerminal clockingTerminalFromName(std::string_view name) {
  for (const auto& [text, terminal] : kNames) {
    if (text == name) return terminal;
  }
  return kClockingTerminalInvalid;
}

// The scan stops at the first row with the value, so the alias rows (the empty text and
// VAL_PXI_CLOCK) are never returned.
std::string clockingTerminalName(ClockingTerminal terminal) {
  for (const auto& [text, value] : kNames) {
    if (value == terminal) return std::string(text);
  }
  return "<invalid>";
}

void clockingTerminalNames(std::span<const ClockingTerminal> terminals, std::vector<std::string>& names) {
  for (ClockingTerminal terminal : terminals) names.push_back(clockingTerminalName(terminal));
}

}  // namespace qvsdo
