// Forms of the texts that error records carry: where a text in a language's code page may be cut
// without leaving half a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qvmxlScopeElaborations {

// Whether `byte` opens a character of two bytes in the Windows code page (932, 936 and 949 have
// such characters; the single-byte pages none).
inline bool opensTwoByteCharacter(int32_t codePage, unsigned char byte) {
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

}  // namespace qvmxlScopeElaborations
