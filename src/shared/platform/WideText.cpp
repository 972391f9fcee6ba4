/*
 * Converts between UTF-8 and UTF-16 for the platform string types, with zero-terminated allocating
 * variants and UTF-8 file-name access. Malformed input is kept: a bad UTF-8 byte becomes its own
 * unit, and a lone surrogate becomes its own three-byte sequence. Each status-taking entry does
 * nothing when the status has already failed.
 */
#include "platform/WideText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "errors/Status.h"
#include "platform/Utf8.h"

namespace {

// Decodes one code point of [cursor, end); a surrogate without its partner stands for itself.
uint32_t decodeUtf16(const char16_t*& cursor, const char16_t* end) {
  const uint32_t unit = *cursor++;
  if (unit >= 0xD800 && unit <= 0xDBFF && cursor != end && *cursor >= 0xDC00 && *cursor <= 0xDFFF) {
    const uint32_t low = *cursor++;
    // D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
    return (unit - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
  }
  return unit;
}

template <class Sink>
void appendUtf8(std::u16string_view text, Sink& out, qverr::Status& status) {
  const char16_t* cursor = text.data();
  const char16_t* end = cursor + text.size();
  char bytes[4];
  // Stops at the first failed append; the Sink only needs append(string_view, Status&).
  while (cursor != end && status.code >= 0) {
    const size_t n = qvsstutf8_encodeUtf8(decodeUtf16(cursor, end), bytes);
    out.append(std::string_view(bytes, n), status);
  }
}

size_t wideLength(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

void qvsstutf8_utf8ToWide(std::string_view text, qvhtl::WideString& out, qverr::Status& status) {
  if (status.code < 0) return;
  out.clear();
  // Each UTF-8 byte yields at most one UTF-16 unit, since a four-byte sequence gives two, so the
  // byte count is enough room.
  if (!out.reserve(text.size(), status)) return;
  const char* cursor = text.data();
  const char* end = cursor + text.size();
  while (cursor != end && status.code >= 0) {
    const uint32_t c = qvsstutf8_decodeUtf8(cursor, end);
    if (c < 0x10000) {
      out.pushBack(static_cast<char16_t>(c), status);
    } else {
      // 0x1F600 becomes D800 + (0xF600 >> 10) = D83D and DC00 + 0x200 = DE00.
      const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
      out.append(std::u16string_view(pair, 2), status);
    }
  }
}

void qvsstutf8_wideToUtf8(std::u16string_view text, qvhtl::String& out, qverr::Status& status) {
  if (status.code < 0) return;
  out.clear();
  appendUtf8(text, out, status);
}

// Unlike wideToUtf8, this keeps what out already holds.
void qvsstutf8_wideToUtf8Append(std::u16string_view text, qvhtl::ByteVector& out, qverr::Status& status) {
  if (status.code < 0) return;
  appendUtf8(text, out, status);
}

char16_t* qvsstutf8_toWideAlloc(const char* text) {
  if (text == nullptr) return nullptr;
  qverr::Status status;
  qvhtl::WideString wide;
  qvsstutf8_utf8ToWide(text, wide, status);
  auto* copy = static_cast<char16_t*>(std::malloc((wide.size() + 1) * sizeof(char16_t)));
  // Any failure, of the conversion or of malloc, frees the status and the buffer and reports
  // ENOMEM.
  if (status.code < 0 || copy == nullptr) {
    qverr_freeStatus(&status);
    std::free(copy);
    errno = ENOMEM;
    return nullptr;
  }
  std::memcpy(copy, wide.data(), (wide.size() + 1) * sizeof(char16_t));
  return copy;
}

char* qvsstutf8_toUtf8Alloc(const char16_t* text) {
  if (text == nullptr) return nullptr;
  qverr::Status status;
  qvhtl::String utf8;
  qvsstutf8_wideToUtf8(std::u16string_view(text, wideLength(text)), utf8, status);
  auto* copy = static_cast<char*>(std::malloc(utf8.size() + 1));
  if (status.code < 0 || copy == nullptr) {
    qverr_freeStatus(&status);
    std::free(copy);
    errno = ENOMEM;
    return nullptr;
  }
  std::memcpy(copy, utf8.data(), utf8.size() + 1);
  return copy;
}

FILE* qvsstutf8_wfopen(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  return std::fopen(name, mode);
}

int qvsstutf8_wstat(const char* name, struct stat* record) {
  if (name == nullptr || record == nullptr) return -1;
  // Any nonzero stat result is reported as -1.
  return ::stat(name, record) == 0 ? 0 : -1;
}
