// Forms of the texts that error records carry: a value that reads back as the one it shows, and
// where a text in a language's code page may be cut without leaving half a character.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "errors/Json.h"
#include "errors/ShownText.h"
#include "ivibinding/IviEngine.h"

namespace qvmxlScopeElaborations {

using qverr::holdsControlByte;
using qverr::opensTwoByteCharacter;
using qverr::shownText;

// The end of the last whole character of `text` that ends at or before byte `limit`.
inline size_t characterBoundary(std::string_view text, size_t limit, int32_t codePage) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t next = at + (opensTwoByteCharacter(codePage, static_cast<unsigned char>(text[at])) ? 2 : 1);
    if (next > limit || next > text.size()) break;
    at = next;
  }
  return at;
}

// The end of the character that holds byte `index` of `text` (the text's end at most).
inline size_t characterEnd(std::string_view text, size_t index, int32_t codePage) {
  const size_t start = characterBoundary(text, index, codePage);
  if (start >= text.size()) return text.size();
  const size_t width = opensTwoByteCharacter(codePage, static_cast<unsigned char>(text[start])) ? 2 : 1;
  return start + width > text.size() ? text.size() : start + width;
}

// The engineering form errors show a number in, with as many more digits as it needs to read back
// as the same double: a value shown with six decimals may be another one the session takes.
inline std::string exactEngineering(double value) {
  std::string shown = qverr_formatFloat(value);
  if (!std::isfinite(value)) return shown;
  double read = 0.0;
  const auto parsed = std::from_chars(shown.data(), shown.data() + shown.size(), read);
  if (parsed.ec == std::errc() && parsed.ptr == shown.data() + shown.size() && read == value) return shown;
  // The shortest digits that read back, moved to an exponent that is a multiple of three.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  const bool negative = !mantissa.empty() && mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  const std::string_view power = scientific.substr(e + 1);
  std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
  const int engineering = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
  const size_t whole = static_cast<size_t>(exponent - engineering) + 1;
  if (digits.size() < whole) digits.append(whole - digits.size(), '0');
  std::string fraction = digits.substr(whole);
  if (fraction.empty()) fraction = "0";
  std::string text = (negative ? "-" : "") + digits.substr(0, whole) + "." + fraction;
  if (engineering != 0) text += "e" + std::to_string(engineering);
  return text;
}

// A value of each attribute type as a refused entry names it; the description shows a text's control
// characters, as every string usage does.
inline std::string entryValueText(ViInt32 value) { return std::to_string(value); }
inline std::string entryValueText(ViInt64 value) { return std::to_string(value); }
inline std::string entryValueText(ViReal64 value) { return exactEngineering(value); }
inline std::string entryValueText(ViConstString value) { return value != nullptr ? value : ""; }
inline std::string entryValueText(const std::string& value) { return value; }
inline std::string entryValueText(ViSession value) { return std::to_string(value); }
inline std::string entryValueText(ViBoolean value) { return value != 0 ? "true" : "false"; }
inline std::string entryValueText(ViAddr value) { return std::to_string(reinterpret_cast<uintptr_t>(value)); }

}  // namespace qvmxlScopeElaborations
