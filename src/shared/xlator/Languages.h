// The six languages of the error translators: index, folder name, code page, and the conversions
// between UTF-8 and the code page of a code-page kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

inline constexpr int32_t qvxlator_kLanguageCount = 6;

// The folder name ("English" ... "ChineseS"), or "" with -52005 for an index outside 0-5.
const char* qvxlator_languageFolder(int32_t language, qverr::Status& status);

// The Windows code page of the language's texts, or 0 with -52005 for an index outside 0-5.
int32_t qvxlator_languageCodePage(int32_t language, qverr::Status& status);

// Failures of these carry "error_constant" "err" (or the parameter error of the language) and the
// caller's component.
namespace qvxlator {

// Languages 0 to 5 give the code-page kinds 1 to 6; any other stores -52005 and gives kind 1.
int32_t languageToCodePageKind(int32_t language, qverr::Status& status, const char* component);

// Appends the UTF-8 text converted to the kind's code page; does nothing once the status holds an
// error. A refused text (-52027) or exhausted memory (-52000) is stored by the precedence rule.
void utf8ToMbs(std::string_view text, int32_t kind, qvhtl::String& out, qverr::Status& status,
               const char* component);

// Appends the code-page text converted to UTF-8; characters invalid in the code page are refused
// (-52027), ASCII passes for every kind.
void mbsToUtf8(std::string_view text, int32_t kind, qvhtl::String& out, qverr::Status& status,
               const char* component);

}  // namespace qvxlator
