/*
 * Converts code-page text to UTF-8: pure ASCII is appended unchanged, and anything else goes
 * through iconv to host-order UTF-16 and then to UTF-8. A failure to open or run the converter, or
 * to grow the buffer, is stored in the caller's status.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdio>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "platform/WideText.h"

namespace {

void reportConversionFailure(qverr::Status& status, int32_t code) {
  qvapal_storeError(status, code, "err", "qvsstutf8/mbsToUtf8", 33);
}

// Converts to UTF-16 in host order; false with the failure code when the text or code page is bad.
bool toWide(std::string_view text, int32_t codePage, qvhtl::WideString& wide, int32_t& failure) {
  char name[16];
  // The iconv name is CP followed by the number, so 1252 gives CP1252; 16 bytes hold any int32
  // value.
  std::snprintf(name, sizeof(name), "CP%d", static_cast<int>(codePage));
  const char* target = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  iconv_t converter = ::iconv_open(target, name);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    failure = qvapalerr_conversionFailed;
    return false;
  }
  // Every code page here gives at most one UTF-16 unit per input byte; growth covers the rest.
  qverr::Status growth;
  // The buffer starts one unit larger than the text; on E2BIG it doubles and the whole text is
  // converted again from the start.
  size_t units = text.size() + 1;
  bool ok = false;
  for (;;) {
    if (!wide.resize(units, growth)) {
      failure = qvapalerr_memoryFull;
      break;
    }
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = reinterpret_cast<char*>(wide.data());
    size_t outLeft = units * sizeof(char16_t);
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) {
      // outLeft counts unused bytes, so the units kept are units minus half of it: 10 units with 6
      // bytes left keep 7.
      wide.truncate(units - outLeft / sizeof(char16_t));
      ok = true;
      break;
    }
    if (errno != E2BIG) {
      failure = qvapalerr_conversionFailed;
      break;
    }
    units *= 2;
  }
  ::iconv_close(converter);
  qverr_freeStatus(&growth);
  return ok;
}

}  // namespace

void qvsstutf8_mbsToUtf8(std::string_view text, int32_t codePage, qvhtl::String& out, qverr::Status& status) {
  // Does nothing once status already holds an error, and empty text appends nothing.
  if (status.code < 0 || text.empty()) return;
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    out.append(text, status);
    return;
  }
  qvhtl::WideString wide;
  int32_t failure = 0;
  if (!toWide(text, codePage, wide, failure)) {
    reportConversionFailure(status, failure);
    return;
  }
  qvhtl::String utf8;
  qvsstutf8_wideToUtf8(wide.view(), utf8, status);
  out.append(utf8.view(), status);
}
