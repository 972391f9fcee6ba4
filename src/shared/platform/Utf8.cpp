/*
 * Decodes and encodes UTF-8 and compares texts regardless of case through per-range fold tables.
 * The strict decoder reports why a sequence fails, while the lenient one lets a bad lead byte
 * stand for itself. The comparison uses the lenient decoder and folds each non-ASCII code point
 * into one to three code points, which a FoldedStream hands out one at a time.
 */
#include "platform/Utf8.h"

#include <array>

namespace {

#include "platform/Utf8CaseFold.inc"

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

template <size_t N>
int32_t copyFold(const std::array<uint16_t, N>& entry, uint32_t* folded) {
  int32_t count = 0;
  // Always copies the first entry, then stops at the first zero, so an entry yields 1 to N code
  // points.
  for (size_t i = 0; i < N && (i == 0 || entry[i] != 0); ++i) folded[count++] = entry[i];
  return count;
}

// One side of a comparison: its folded code points, one at a time.
class FoldedStream {
 public:
  explicit FoldedStream(std::string_view text) : cursor_(text.data()), end_(text.data() + text.size()) {}

  bool next(uint32_t& codePoint) {
    // Reads on only once the buffered fold of the last non-ASCII character is used up; the ASCII
    // path never fills the buffer.
    if (index_ == count_) {
      if (cursor_ == end_) return false;
      // Names are mostly ASCII: its letters fold to the small ones and nothing else changes.
      const auto byte = static_cast<unsigned char>(*cursor_);
      if (byte < 0x80) {
        ++cursor_;
        codePoint = byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
        return true;
      }
      // Malformed bytes go through the lenient decoder, so they become their byte value and are
      // folded like any code point.
      count_ = qvsstutf8_caseFold(qvsstutf8_decodeUtf8(cursor_, end_), folded_);
      index_ = 0;
    }
    codePoint = folded_[index_++];
    return true;
  }

 private:
  const char* cursor_;
  const char* end_;
  uint32_t folded_[3] = {};
  int32_t count_ = 0;
  int32_t index_ = 0;
};

// Reads the sequence's structure only: length from the lead byte, then the continuation bytes.
int32_t readSequence(const char* cursor, const char* end, uint32_t& value, size_t& length) {
  if (cursor >= end) return qvsstutf8_kTruncated;
  const auto lead = static_cast<unsigned char>(*cursor);
  if (lead < 0x80) {
    value = lead;
    length = 1;
    return qvsstutf8_kDecoded;
  }
  // The lead byte gives the length and its payload bits: 110xxxxx means two bytes, 1110xxxx three,
  // 11110xxx four. C3 A9 accumulates (0x03 << 6) | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return qvsstutf8_kInvalidLead;
  }
  for (size_t i = 1; i < length; ++i) {
    if (cursor + i == end) return qvsstutf8_kTruncated;
    const auto byte = static_cast<unsigned char>(cursor[i]);
    if (!isContinuation(byte)) return qvsstutf8_kInvalidContinuation;
    value = (value << 6) | (byte & 0x3F);
  }
  return qvsstutf8_kDecoded;
}

}  // namespace

int32_t qvsstutf8_decodeUtf8(const char*& cursor, const char* end, uint32_t& codePoint) {
  uint32_t value = 0;
  size_t length = 0;
  const int32_t read = readSequence(cursor, end, value, length);
  if (read != qvsstutf8_kDecoded) return read;
  // Four bytes can carry up to 0x1FFFFF, hence this check. It runs before the overlong check, so
  // an overlong surrogate reports out of range.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return qvsstutf8_kOutOfRange;
  // Overlong means more bytes than the value needs: C0 80 decodes to 0 with length 2.
  if ((value < 0x80 && length > 1) || (value < 0x800 && length > 2) || (value < 0x10000 && length > 3)) {
    return qvsstutf8_kOverlong;
  }
  cursor += length;
  codePoint = value;
  return qvsstutf8_kDecoded;
}

uint32_t qvsstutf8_decodeUtf8(const char*& cursor, const char* end) {
  uint32_t value = 0;
  size_t length = 0;
  // On a structural failure or a value above U+10FFFF, exactly one byte is consumed and returned
  // as a code point from 0x80 to 0xFF.
  if (readSequence(cursor, end, value, length) != qvsstutf8_kDecoded || value > 0x10FFFF) {
    const auto lead = static_cast<unsigned char>(*cursor);
    ++cursor;
    return lead;
  }
  cursor += length;
  return value;
}

size_t qvsstutf8_encodeUtf8(uint32_t codePoint, char* out) {
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  // Only the low 21 bits are encoded, and surrogates get no special case, so a lone UTF-16
  // surrogate becomes a three-byte sequence.
  out[0] = static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

int32_t qvsstutf8_caseFold(uint32_t codePoint, uint32_t* folded) {
  // Ranges are tried in order; a code point outside all of them folds to itself with count 1.
  if (codePoint >= kLatinFirst && codePoint <= kLatinLast) {
    return copyFold(kLatinFold[codePoint - kLatinFirst], folded);
  }
  if (codePoint >= kLatinAdditionalFirst && codePoint <= kLatinAdditionalLast) {
    return copyFold(kLatinAdditionalFold[codePoint - kLatinAdditionalFirst], folded);
  }
  if (codePoint >= kRomanFirst && codePoint <= kRomanLast) {
    folded[0] = kRomanFold[codePoint - kRomanFirst];
    return 1;
  }
  if (codePoint >= kCircledFirst && codePoint <= kCircledLast) {
    folded[0] = kCircledFold[codePoint - kCircledFirst];
    return 1;
  }
  if (codePoint >= kLigaturesFirst && codePoint <= kLigaturesLast) {
    return copyFold(kLigaturesFold[codePoint - kLigaturesFirst], folded);
  }
  if (codePoint >= kFullwidthFirst && codePoint <= kFullwidthLast) {
    folded[0] = kFullwidthFold[codePoint - kFullwidthFirst];
    return 1;
  }
  folded[0] = codePoint;
  return 1;
}

int32_t qvsstutf8_compareNoCase(std::string_view first, std::string_view second) {
  if (first == second) return 0;
  FoldedStream left(first);
  FoldedStream right(second);
  for (;;) {
    uint32_t a = 0;
    uint32_t b = 0;
    const bool hasLeft = left.next(a);
    const bool hasRight = right.next(b);
    // The side that ends first is the smaller: ABC against abcd matches a, b, c, then the left
    // runs out and the result is -1.
    if (!hasLeft || !hasRight) return hasLeft == hasRight ? 0 : (hasLeft ? 1 : -1);
    if (a != b) return a < b ? -1 : 1;
  }
}
