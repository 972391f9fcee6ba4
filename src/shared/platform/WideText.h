// UTF-8 and UTF-16 conversion, and the UTF-8 file-name entry points of the script interpreter.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

// Sets `out` to the UTF-16 form of the UTF-8 text (malformed bytes stand for themselves).
void qvsstutf8_utf8ToWide(std::string_view text, qvhtl::WideString& out, qverr::Status& status);

// Sets `out` to the UTF-8 form; a surrogate without its partner is encoded as itself.
void qvsstutf8_wideToUtf8(std::u16string_view text, qvhtl::String& out, qverr::Status& status);

// Appends the UTF-8 form to `out`.
void qvsstutf8_wideToUtf8Append(std::u16string_view text, qvhtl::ByteVector& out, qverr::Status& status);

// Newly allocated, zero-terminated conversions (release with free); null for a null text or when
// memory runs out (errno then ENOMEM).
char16_t* qvsstutf8_toWideAlloc(const char* text);
char* qvsstutf8_toUtf8Alloc(const char16_t* text);

// File access by UTF-8 name, shared with other readers and writers.
FILE* qvsstutf8_wfopen(const char* name, const char* mode);
int qvsstutf8_wstat(const char* name, struct stat* record);
