/*
 * Turns terminal names into the forms the driver uses. It trims them, prefixes a device to give
 * /device/terminal paths, maps the driver's VAL_ constants to routing names, and splits comma
 * lists into sets. normalizeTerminalName is the common step: isNoTerminal and parseTerminalList
 * use it to drop entries that stand for no terminal.
 */
#include "qvsdo/TerminalNames.h"

#include <array>

namespace qvsdo {

namespace {

std::string trimmed(std::string_view text) {
  std::string result(text);
  trimRight(result);
  trimLeft(result);
  return result;
}

bool isTerminalPath(const std::string& name) {
  // Needs a leading slash and a second slash after it, within at least four characters.
  // "/Dev1/PFI0" passes, while "PFI0" and "/a/" do not.
  return name.size() >= 4 && name.front() == '/' && name.find('/', 1) != std::string::npos;
}

struct TerminalNameRow {
  std::string_view value;
  std::string_view name;
};

// Exact driver values; the PFI rows are matched by their digit below.
constexpr std::array<TerminalNameRow, 21> kTerminalNames{{
    {"VAL_IMMEDIATE", ""},       {"VAL_NO_SOURCE", ""},       {"VAL_KELB_0", "PXI_Trig0"},
    {"VAL_TTL0", "PXI_Trig0"},   {"VAL_KELB_1", "PXI_Trig1"}, {"VAL_TTL1", "PXI_Trig1"},
    {"VAL_KELB_2", "PXI_Trig2"}, {"VAL_TTL2", "PXI_Trig2"},   {"VAL_KELB_3", "PXI_Trig3"},
    {"VAL_TTL3", "PXI_Trig3"},   {"VAL_KELB_4", "PXI_Trig4"}, {"VAL_TTL4", "PXI_Trig4"},
    {"VAL_KELB_5", "PXI_Trig5"}, {"VAL_TTL5", "PXI_Trig5"},   {"VAL_ECL0", "PXI_Trig5"},
    {"VAL_KELB_6", "PXI_Trig6"}, {"VAL_TTL6", "PXI_Trig6"},   {"VAL_ECL1", "PXI_Trig6"},
    {"VAL_KELB_7", "PXI_Trig7"}, {"VAL_TTL7", "PXI_Trig7"},   {"VAL_PXI_STAR", "PXI_Star"},
}};

// "<prefix><digit 0-7>" gives the digit, else -1.
int pfiDigit(std::string_view value, std::string_view prefix) {
  // The prefix must be followed by exactly one character: "VAL_PFI_3" gives 3, while "VAL_PFI_8"
  // and "VAL_PFI_12" give -1.
  if (value.size() != prefix.size() + 1 || !value.starts_with(prefix)) return -1;
  const char digit = value.back();
  return digit >= '0' && digit <= '7' ? digit - '0' : -1;
}

}  // namespace

std::string makeTerminalPath(std::string_view device, std::string_view terminal) {
  std::string path = "/";
  // Only the terminal is trimmed; the device goes in as given.
  path.append(device).append("/").append(trimmed(terminal));
  return path;
}

std::string qualifyTerminalName(std::string_view device, std::string_view name) {
  std::string result = trimmed(name);
  // An empty name stays empty rather than becoming a bare device path, and names that are already
  // full paths come back trimmed but otherwise unchanged.
  if (result.empty() || isTerminalPath(result)) return result;
  return makeTerminalPath(device, result);
}

std::string normalizeTerminalName(std::string_view value) {
  // Matching is exact and case-sensitive. Two rows map to an empty name, which callers read as no
  // terminal.
  for (const TerminalNameRow& row : kTerminalNames) {
    if (row.value == value) return std::string(row.name);
  }
  // "VAL_PFI_3" becomes "PFI3" and "VAL_AUX_0_PFI_2" becomes "AUX0/PFI2". Anything unmatched is
  // returned unchanged.
  if (const int digit = pfiDigit(value, "VAL_PFI_"); digit >= 0) return "PFI" + std::to_string(digit);
  if (const int digit = pfiDigit(value, "VAL_AUX_0_PFI_"); digit >= 0)
    return "AUX0/PFI" + std::to_string(digit);
  return std::string(value);
}

bool isNoTerminal(std::string_view value) { return normalizeTerminalName(value).empty(); }

midt::types::NoCaseStringSet parseTerminalList(std::string_view text) {
  midt::types::NoCaseStringSet names;
  while (!text.empty()) {
    const std::string_view::size_type comma = text.find(',');
    const std::string_view piece = text.substr(0, comma);
    // Pieces are stored as written, not normalized. "PFI0,,VAL_NO_SOURCE" yields only "PFI0".
    if (!piece.empty() && !isNoTerminal(piece)) names.emplace(piece);
    // A trailing comma leaves text empty after the prefix is removed, so the loop ends without
    // adding a piece.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace qvsdo
