/*
 * Escapes the control characters of a text as \xHH so that an error record can show it on one
 * line. It walks UTF-8 characters, or, in a Windows code page, steps over the page's two-byte
 * characters. showsSomeByte walks the text with the same decoder as shownText's UTF-8 branch, so
 * showsAsItIs is true just when shownText returns the text unchanged.
 */
#include "errors/ShownText.h"

#include "platform/Utf8.h"

namespace qverr {

namespace {

// Whether the character controls how a text is shown rather than being shown (C0, DEL, C1).
bool isControlCharacter(uint32_t codePoint) {
  // 0x7F to 0x9F covers DEL and the C1 range, which UTF-8 encodes in two bytes (U+0085 as C2 85).
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

bool isControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Whether a UTF-8 text holds a control character, or, with `orUndecoded`, a byte that begins no
// character: what shownText shows as bytes.
bool showsSomeByte(std::string_view text, bool orUndecoded) {
  const char* cursor = text.data();
  const char* const end = text.data() + text.size();
  while (cursor < end) {
    uint32_t codePoint = 0;
    if (qvsstutf8_decodeUtf8(cursor, end, codePoint) != qvsstutf8_kDecoded) {
      if (orUndecoded) return true;
      ++cursor;
    } else if (isControlCharacter(codePoint)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool opensTwoByteCharacter(int32_t codePage, unsigned char byte) {
  switch (codePage) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

bool showsAsItIs(std::string_view text) { return !showsSomeByte(text, true); }

bool holdsControlCharacter(std::string_view text) { return showsSomeByte(text, false); }

bool holdsControlByte(std::string_view text) {
  for (const char c : text) {
    if (isControlByte(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

std::string shownText(std::string_view text, int32_t codePage) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  const auto escape = [&](unsigned char byte) {
    shown += "\\x";
    // Example: byte 0x0A gives kDigits[0] and kDigits[10], so the text shows \x0A.
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0xF];
  };
  if (codePage != kUtf8CodePage) {
    for (size_t at = 0; at < text.size();) {
      const auto byte = static_cast<unsigned char>(text[at]);
      // A lead byte that ends the text has no partner and is taken alone; lead bytes start at
      // 0x81, so such a byte is never escaped.
      const size_t width = opensTwoByteCharacter(codePage, byte) && at + 1 < text.size() ? 2 : 1;
      if (width == 1 && isControlByte(byte)) {
        escape(byte);
      } else {
        shown.append(text.substr(at, width));
      }
      at += width;
    }
    return shown;
  }
  const char* cursor = text.data();
  const char* const end = text.data() + text.size();
  while (cursor < end) {
    const char* start = cursor;
    uint32_t codePoint = 0;
    if (qvsstutf8_decodeUtf8(cursor, end, codePoint) != qvsstutf8_kDecoded) {
      escape(static_cast<unsigned char>(*cursor++));
    } else if (isControlCharacter(codePoint)) {
      // Every byte of a control character is escaped, so U+0085 shows as \xC2\x85.
      for (const char* byte = start; byte < cursor; ++byte) escape(static_cast<unsigned char>(*byte));
    } else {
      shown.append(start, cursor);
    }
  }
  return shown;
}

}  // namespace qverr
