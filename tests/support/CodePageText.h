// Text conversion between code pages with glibc's iconv, independent of the code under test.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

namespace qvtest {

// The whole text converted, or nothing when iconv has no converter or refuses a byte.
inline std::optional<std::string> tryConvertText(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = text;
  std::vector<char> out(text.size() * 4 + 4);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  return std::string(out.data(), outPtr);
}

// The converted text, or "<invalid>" when it does not convert.
inline std::string convertText(const std::string& text, const char* from, const char* to) {
  return tryConvertText(text, from, to).value_or("<invalid>");
}

}  // namespace qvtest
