/*
 * Converts text between UTF-8 and Windows code pages through UTF-16 in host byte order, using
 * iconv. Each page is named "CP<number>", and page 0 is named after the locale's codeset. ASCII
 * text bypasses the conversion in both directions. toWide restarts from the beginning with a
 * doubled buffer when iconv runs out of room, whereas fromWide resumes where it stopped and puts
 * '?' for each unit or surrogate pair the page lacks. Buffers used only inside a conversion grow
 * against a status of their own, so their failures come back as qvapalerr_memoryFull or
 * qvapalerr_conversionFailed instead of landing in the caller's status.
 */
#include "platform/CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "platform/Utf8.h"
#include "platform/WideText.h"

namespace {

constexpr int32_t kNoCodePage = 0xFFFF;

void reportConversionFailure(qverr::Status& status, int32_t code) {
  qvapal_storeError(status, code, "err", "qvsstutf8/mbsToUtf8", 33);
}

// An explicit byte order keeps iconv from writing a byte-order mark, so the output is plain
// char16_t units.
const char* nativeUtf16() { return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE"; }

bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Code page 0 is the system's own: here the locale's codeset.
void codePageName(int32_t codePage, char (&name)[32]) {
  if (codePage == 0) {
    std::snprintf(name, sizeof(name), "%s", ::nl_langinfo(CODESET));
  } else {
    // Example: 932 is named "CP932"; a name longer than 31 characters is cut short.
    std::snprintf(name, sizeof(name), "CP%d", static_cast<int>(codePage));
  }
}

// Converts to UTF-16 in host order; false with the failure code when the text or code page is bad.
bool toWide(std::string_view text, int32_t codePage, qvhtl::WideString& wide, int32_t& failure) {
  char name[32];
  codePageName(codePage, name);
  iconv_t converter = ::iconv_open(nativeUtf16(), name);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    failure = qvapalerr_conversionFailed;
    return false;
  }
  // Every code page here gives at most one UTF-16 unit per input byte; growth covers the rest.
  qverr::Status growth;
  size_t units = text.size() + 1;
  bool ok = false;
  for (;;) {
    if (!wide.resize(units, growth)) {
      failure = qvapalerr_memoryFull;
      break;
    }
    // Each attempt converts the whole text again from its first byte, after iconv's shift state is
    // reset.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = reinterpret_cast<char*>(wide.data());
    size_t outLeft = units * sizeof(char16_t);
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) {
      // Example: 5 input bytes give room for 6 units; if iconv leaves 4 bytes of room, 2 units are
      // unused and the text keeps 4.
      wide.truncate(units - outLeft / sizeof(char16_t));
      ok = true;
      break;
    }
    // Any other error, such as an invalid or cut-off sequence, is a conversion failure.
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

// UTF-16 to the code page; a unit (or surrogate pair) the page lacks becomes its default
// character '?'. Returns 0, -52000 or -52027.
int32_t fromWide(std::u16string_view wide, int32_t codePage, qvhtl::ByteVector& bytes,
                 qverr::Status& growth) {
  char name[32];
  codePageName(codePage, name);
  iconv_t converter = ::iconv_open(name, nativeUtf16());
  if (converter == reinterpret_cast<iconv_t>(-1)) return qvapalerr_conversionFailed;
  int32_t result = 0;
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(wide.data()));
  size_t inLeft = wide.size() * sizeof(char16_t);
  size_t written = 0;
  // Two bytes per unit hold every double-byte page; growth covers the rest.
  if (!bytes.resize(wide.size() * 2 + 4, growth)) result = qvapalerr_memoryFull;
  while (result == 0) {
    char* out = bytes.data() + written;
    size_t outLeft = bytes.size() - written;
    const size_t rc = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    // errno is read at once, before any other call can change it.
    const int error = errno;
    written = static_cast<size_t>(out - bytes.data());
    if (rc != static_cast<size_t>(-1)) break;
    // A unit the page lacks, when there is room for one byte, is replaced by '?'. A whole
    // surrogate pair is replaced by one '?', so U+1F600 (D83D DE00) gives a single '?' in CP1252.
    if (error == EILSEQ && written < bytes.size()) {
      const auto* unit = reinterpret_cast<const char16_t*>(in);
      const bool pair =
          inLeft >= 4 && unit[0] >= 0xD800 && unit[0] <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF;
      const size_t skip = pair ? 4 : 2;
      bytes.data()[written++] = '?';
      in += skip;
      inLeft -= skip;
      continue;
    }
    // E2BIG, or EILSEQ with no byte left for '?', doubles the buffer; in, inLeft and written carry
    // over, so the next call resumes where this one stopped.
    if (error != E2BIG && error != EILSEQ) {
      result = qvapalerr_conversionFailed;
    } else if (!bytes.resize(bytes.size() * 2, growth)) {
      result = qvapalerr_memoryFull;
    }
  }
  ::iconv_close(converter);
  if (result == 0) bytes.truncate(written);
  return result;
}

}  // namespace

void qvsstutf8_mbsToUtf8(std::string_view text, int32_t codePage, qvhtl::String& out, qverr::Status& status) {
  // A status already holding an error makes this call do nothing.
  if (status.code < 0 || text.empty()) return;
  if (isAscii(text)) {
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

int32_t qvsstutf8_codePageToWide(std::string_view text, int32_t kind, qvhtl::WideString& out) {
  int32_t failure = 0;
  return toWide(text, qvsstutf8_codePageForKind(kind), out, failure) ? 0 : failure;
}

int32_t qvsstutf8_codePageForKind(int32_t kind) {
  // Indexed by kind: kind 4 gives 932, while kind 7 falls outside the table and gives kNoCodePage.
  constexpr int32_t kCodePages[] = {0, 1252, 1252, 1252, 932, 949, 936};
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kCodePages))) return kNoCodePage;
  return kCodePages[kind];
}

qvhtl::String& qvsstutf8_appendUtf8(uint32_t codePoint, qvhtl::String& out, qverr::Status& status) {
  char bytes[4];
  const size_t n = qvsstutf8_encodeUtf8(codePoint, bytes);
  for (size_t i = 0; i < n; ++i) out.pushBack(bytes[i], status);
  return out;
}

int32_t qvsstutf8_utf8ToCodePage(std::string_view text, int32_t kind, qvhtl::String& out,
                                 qverr::Status& status) {
  if (text.empty()) return 0;
  const size_t before = out.size();
  if (isAscii(text)) {
    out.append(text, status);
    // append reports memory failures into `status`; the size check turns a short append into a
    // returned code as well.
    return out.size() == before + text.size() ? 0 : qvapalerr_memoryFull;
  }
  // Strictly valid text converts to UTF-16 the same way through the lenient converter.
  for (const char *cursor = text.data(), *end = cursor + text.size(); cursor != end;) {
    uint32_t codePoint = 0;
    if (qvsstutf8_decodeUtf8(cursor, end, codePoint) != qvsstutf8_kDecoded) return qvapalerr_conversionFailed;
  }
  // Internal buffers fail with a code of their own; only the output string reports into `status`.
  qverr::Status growth;
  qvhtl::WideString wide;
  qvhtl::ByteVector bytes;
  qvsstutf8_utf8ToWide(text, wide, growth);
  int32_t result = growth.code < 0 ? qvapalerr_memoryFull : 0;
  if (result == 0) result = fromWide(wide.view(), qvsstutf8_codePageForKind(kind), bytes, growth);
  // Non-ASCII input that comes out as no bytes at all counts as a failed conversion.
  if (result == 0 && bytes.empty()) result = qvapalerr_conversionFailed;
  qverr_freeStatus(&growth);
  if (result != 0) return result;
  out.append(bytes.view(), status);
  return out.size() == before + bytes.size() ? 0 : qvapalerr_memoryFull;
}
