// Plain-text rendering of an error status: the static description of each code and the json1
// report of each description, nested errors included, laid out by section and item formats.
#pragma once

#include <cstdint>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

namespace qvxlator {
class Session;
}

namespace qvxlator::json1 {

// Rendering flags.
inline constexpr uint32_t kStatic = 1;
inline constexpr uint32_t kDynamic = 2;
inline constexpr uint32_t kDebug = 4;
inline constexpr uint32_t kNested = 8;

// Nesting below this depth is refused: descriptions come from other libraries and from files.
inline constexpr uint32_t kMaxDepth = 32;

// Each text may be null: nothing is written for it.
struct SectionFormat {
  const char* beforeStatic;
  const char* afterStatic;
  const char* beforeDynamic;
  const char* afterDynamic;
  const char* beforeDebug;
  const char* afterDebug;
};

struct ItemFormat {
  const char* itemPrefix;
  const char* itemSuffix;
  const char* keyPrefix;
  const char* keySuffix;
  const char* valuePrefix;
  const char* valueSuffix;
  const char* stringPrefix;
  const char* stringSuffix;
  const char* arraySeparator;
};

// A table ends with an entry whose type is null; that entry's format serves every other type.
struct ItemFormatEntry {
  const char* type;
  ItemFormat format;
};

// Lays out one level's finished text.
class NestedFormatter {
 public:
  virtual ~NestedFormatter() = default;
  virtual void format(uint32_t depth, qvhtl::String& text, qverr::Status& status) = 0;
};

// Line breaks trimmed at both ends, three blanks of indent per depth on every line, then "\n\n".
class RawTextFormatter : public NestedFormatter {
 public:
  void format(uint32_t depth, qvhtl::String& text, qverr::Status& status) override;
};

// Appends the raw-text rendering of `status`; nothing when its code is 0 or `result` holds an error.
void translateErrStatusToRawText(Session* session, const qverr::Status& status, uint32_t language,
                                 uint32_t flags, qvhtl::String& out, qverr::Status& result);

// One level and, with kNested, the errors nested in it.
void translateErrStatusToFormattedText(Session* session, const SectionFormat& sections,
                                       const ItemFormatEntry* items, NestedFormatter& formatter,
                                       uint32_t depth, int32_t code, const char* descriptionJson,
                                       uint32_t language, uint32_t flags, qvhtl::String& out,
                                       qverr::Status& result);

// One array of report items; a failing item leaves the output untouched.
void formatDynamicReportItems(const ItemFormatEntry* items, const char* arrayJson, qvhtl::String& out,
                              qverr::Status& result);

}  // namespace qvxlator::json1
