// UTF-8 comparison and conversion on arbitrary bytes: never a read past the text, the comparison
// agrees with a plain fold-then-compare walk, and UTF-8 -> UTF-16 -> UTF-8 keeps every code point.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors/Status.h"
#include "platform/Utf8.h"
#include "platform/WideText.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint32_t> decodeAll(std::string_view text) {
  std::vector<uint32_t> out;
  const char* cursor = text.data();
  const char* end = cursor + text.size();
  while (cursor < end) {
    const char* before = cursor;
    out.push_back(qvsstutf8_decodeUtf8(cursor, end));
    require(cursor > before && cursor <= end);
  }
  return out;
}

std::vector<uint32_t> folded(std::string_view text) {
  std::vector<uint32_t> out;
  for (uint32_t c : decodeAll(text)) {
    uint32_t f[3];
    const int32_t n = qvsstutf8_caseFold(c, f);
    require(n >= 1 && n <= 3);
    out.insert(out.end(), f, f + n);
  }
  return out;
}

int32_t referenceCompare(std::string_view a, std::string_view b) {
  const std::vector<uint32_t> x = folded(a);
  const std::vector<uint32_t> y = folded(b);
  if (x == y) return 0;
  return x < y ? -1 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t split = data[0] % size;
  // Exact-size heap copies, so that any read past either text is caught.
  std::unique_ptr<char[]> left(new char[split]);
  std::unique_ptr<char[]> right(new char[size - 1 - split]);
  std::memcpy(left.get(), data + 1, split);
  std::memcpy(right.get(), data + 1 + split, size - 1 - split);
  const std::string_view a(left.get(), split);
  const std::string_view b(right.get(), size - 1 - split);

  const int32_t ab = qvsstutf8_compareNoCase(a, b);
  require(ab == referenceCompare(a, b));
  require(qvsstutf8_compareNoCase(b, a) == -ab);
  require(qvsstutf8_compareNoCase(a, a) == 0);

  bool surrogate = false;
  std::string expected;
  for (uint32_t c : decodeAll(a)) {
    surrogate = surrogate || (c >= 0xD800 && c <= 0xDFFF);
    char bytes[4];
    expected.append(bytes, qvsstutf8_encodeUtf8(c, bytes));
  }
  qverr::Status status;
  qvhtl::WideString wide;
  qvhtl::String back;
  qvsstutf8_utf8ToWide(a, wide, status);
  qvsstutf8_wideToUtf8(wide.view(), back, status);
  require(status.code == 0);
  // Decoded surrogate halves may pair up in UTF-16; everything else comes back as decoded.
  if (!surrogate) require(back.view() == expected);
  return 0;
}
