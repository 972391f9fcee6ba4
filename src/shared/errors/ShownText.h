// How an error record shows a text the user gave (a value, a channel name or list, a path): on one
// line of its own, each byte of a control character as \xHH, so that a line break starts no line
// that reads as another of the record's and a NUL ends nothing. Every string usage of an error
// description is written in this form, and the elaborations a library writes itself use it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qverr {

// The code page of a text held as UTF-8.
inline constexpr int32_t kUtf8CodePage = 65001;

// Whether `byte` opens a character of two bytes in the Windows code page (932, 936 and 949 have
// such characters; the single-byte pages none).
bool opensTwoByteCharacter(int32_t codePage, unsigned char byte);

// The text as a record shows it. In UTF-8 (the descriptions) each byte of a control character (C0,
// DEL, C1) and each byte that begins no UTF-8 character (a text in a code page, or cut short) is shown
// as \xHH; in a Windows code page (an elaboration in the session's language) each control byte (C0,
// DEL), the characters of two bytes or one staying as they are. A backslash stays as it is, so that
// a text already shown is shown the same.
std::string shownText(std::string_view text, int32_t codePage = kUtf8CodePage);

// Whether shownText shows a UTF-8 text as it stands.
bool showsAsItIs(std::string_view text);

// Whether a UTF-8 text holds a control character (C0, DEL, C1), which no name of a channel holds.
bool holdsControlCharacter(std::string_view text);

// Whether a text in a Windows code page holds a byte shownText shows as \xHH: a control character,
// which no byte of a two-byte character is.
bool holdsControlByte(std::string_view text);

}  // namespace qverr
