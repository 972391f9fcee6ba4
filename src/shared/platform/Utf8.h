// UTF-8 decoding, encoding and case-insensitive comparison of UTF-8 texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Results of the strict decoder.
inline constexpr int32_t qvsstutf8_kDecoded = 0;
inline constexpr int32_t qvsstutf8_kTruncated = 1;
inline constexpr int32_t qvsstutf8_kInvalidLead = 2;
inline constexpr int32_t qvsstutf8_kInvalidContinuation = 3;
inline constexpr int32_t qvsstutf8_kOverlong = 4;
inline constexpr int32_t qvsstutf8_kOutOfRange = 5;  // above U+10FFFF or a surrogate

// Strict decoding of one code point of [cursor, end): on 0 the cursor moves past the sequence; on
// any failure it stays at the sequence's first byte. A cursor at the end is truncated.
int32_t qvsstutf8_decodeUtf8(const char*& cursor, const char* end, uint32_t& codePoint);

// Decodes one code point of [cursor, end) and advances past it. A lead byte whose continuation
// bytes are missing or invalid, or that would decode beyond U+10FFFF, stands for itself; overlong
// forms and encoded surrogates decode. `cursor` must be before `end`.
uint32_t qvsstutf8_decodeUtf8(const char*& cursor, const char* end);

// Writes the 1 to 4 bytes of `codePoint` to `out` (room for 4) and returns how many.
size_t qvsstutf8_encodeUtf8(uint32_t codePoint, char* out);

// Full case folding in the folded ranges; writes 1 to 3 code points and returns how many.
int32_t qvsstutf8_caseFold(uint32_t codePoint, uint32_t* folded);

// Compares the case-folded texts: -1, 0 or 1.
int32_t qvsstutf8_compareNoCase(std::string_view first, std::string_view second);
