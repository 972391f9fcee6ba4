// The six languages of the error translators: index, folder name and code page.
#pragma once

#include <cstdint>

namespace qverr {
struct Status;
}

inline constexpr int32_t qvxlator_kLanguageCount = 6;

// The folder name ("English" ... "ChineseS"), or "" with -52005 for an index outside 0-5.
const char* qvxlator_languageFolder(int32_t language, qverr::Status& status);

// The Windows code page of the language's texts, or 0 with -52005 for an index outside 0-5.
int32_t qvxlator_languageCodePage(int32_t language, qverr::Status& status);
