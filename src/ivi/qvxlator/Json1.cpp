/*
 * Renders an error status as plain text: each level's static description, looked up by code
 * through the session's translator, and the items of its json1 report, followed recursively by the
 * errors under "nested_error". translateErrStatusToFormattedText picks the translator named in the
 * description, assembles one level from section texts and per-item formats, hands it to a
 * NestedFormatter, appends it to the output and then descends one depth for each nested object.
 * Report arrays are walked token by token with the qverr JSON reader, and malformed reports are
 * recorded as invalid-parameter errors carrying a qvxlator_debug object.
 */
#include "qvxlator/Json1.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "qvxlator/Session.h"

namespace qvxlator::json1 {

namespace {

constexpr const char* kFile = "qvxlator/json1";
constexpr const char* kDefaultXlator = "qvxlator_default";
constexpr std::string_view kIndent = "   ";

// Raw layout: a line break after the static text and after the report items, nothing before either
// section, and no separators around the debug section.
constexpr SectionFormat kRawSections = {nullptr, "\n", nullptr, "\n", nullptr, nullptr};
// Items of type "elaboration" write only their unescaped strings; every other item starts a new
// line as "key: value", with array values joined by ", ". For example
// {"key":"Channel","value":["a","b"]} gives "\nChannel: a, b".
constexpr ItemFormatEntry kRawItems[] = {
    {"elaboration", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {nullptr, {"\n", nullptr, nullptr, ": ", nullptr, nullptr, nullptr, nullptr, ", "}},
};

// -52005 with a "qvxlator_debug" object whose first member names the failing step; the cursor is
// inside that object, or null when the code was not stored.
qverr_JsonCursor reportInvalid(qverr::Status& status, int32_t line, const char* step, std::string_view text) {
  qverr_JsonCursor root = qvapal_storeError(status, qvapalerr_invalidParameter, "qvapalerr_invalidParameter",
                                            kFile, line, qverr_libraryComponent());
  if (!root) return root;
  return root.beginObject("qvxlator_debug").addString(step, text);
}

void appendText(qvhtl::String& out, const char* text, qverr::Status& status) {
  if (text != nullptr) out.append(text, status);
}

// Skips JSON whitespace and stops at the terminating NUL, which matches none of the four
// characters.
const char* skipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  return p;
}

// Calls `visit(element token)` for each element of the array at `array` (already read as one) until
// it returns false.
template <class Visit>
void forEachElement(const qverr_JsonToken& array, Visit&& visit) {
  // `position` is taken as the opening '[', so reading starts one past it; the loop ends at ']' or
  // at the first element the reader cannot read, and each comma with its blanks is skipped.
  const char* p = skipBlanks(array.position + 1);
  while (*p != ']') {
    qverr_JsonToken element;
    const char* after = qverr_jsonReadValue(p, &element);
    // `visit` also receives the element's first and one-past-last characters, which renderNested
    // copies out as standalone text.
    if (after == nullptr || !visit(element, p, after)) return;
    p = skipBlanks(after);
    if (*p == ',') p = skipBlanks(p + 1);
  }
}

// Linear, case-sensitive search by type; with no match the loop stops on the null-type entry,
// whose format serves as the default, so every table must end with one.
const ItemFormat& formatOf(const ItemFormatEntry* items, std::string_view type) {
  for (; items->type != nullptr; ++items) {
    if (type == items->type) break;
  }
  return items->format;
}

// A string value with the item's string prefix and suffix; any other kind fails.
bool writeString(const ItemFormat& format, const qverr_JsonToken& value, qvhtl::String& text,
                 qverr::Status& result) {
  if (value.kind != qverr_JsonToken::kString) {
    reportInvalid(result, 81, "formatDynamicReportItems",
                  "json1 dynamic object invalid. value can only be string")
        .addInt("value type", value.kind);
    return false;
  }
  // The unescaped string sits between the item's string prefix and suffix; a number or any other
  // non-string kind fails with its token kind in the debug object.
  appendText(text, format.stringPrefix, result);
  qverr_jsonUnescape(value, text, result);
  appendText(text, format.stringSuffix, result);
  return true;
}

bool writeItem(const ItemFormatEntry* items, const qverr_JsonToken& element, std::string_view arrayText,
               qvhtl::String& text, qverr::Status& result) {
  // Each array element must be an object; otherwise the whole array text goes into the debug
  // object.
  if (element.kind != qverr_JsonToken::kObject) {
    reportInvalid(result, 96, "formatDynamicReportItems",
                  "json1 dynamic object invalid. each array item must be an object")
        .addString("json1DynamicObjectBegin", arrayText);
    return false;
  }
  qverr_JsonToken type;
  // A missing, unreadable or non-string type leaves typeName empty, which normally falls to the
  // default format; the type is taken as raw text one past its first character, without
  // unescaping.
  const char* typeMember = qverr_jsonFindMember(element.position, "type");
  std::string_view typeName;
  if (typeMember != nullptr && qverr_jsonReadValue(typeMember, &type) != nullptr &&
      type.kind == qverr_JsonToken::kString) {
    typeName = std::string_view(type.position + 1, type.length);
  }
  const ItemFormat& format = formatOf(items, typeName);
  appendText(text, format.itemPrefix, result);

  qverr_JsonToken key;
  const char* keyMember = qverr_jsonFindMember(element.position, "key");
  // The key is optional: an empty or non-string key writes neither itself nor its prefix and
  // suffix.
  if (keyMember != nullptr && qverr_jsonReadValue(keyMember, &key) != nullptr &&
      key.kind == qverr_JsonToken::kString && key.length > 0) {
    appendText(text, format.keyPrefix, result);
    qverr_jsonUnescape(key, text, result);
    appendText(text, format.keySuffix, result);
  }

  // Without a value member the value prefix and suffix are skipped as well, leaving the item
  // prefix, key and item suffix.
  if (const char* valueMember = qverr_jsonFindMember(element.position, "value")) {
    qverr_JsonToken value;
    if (qverr_jsonReadValue(valueMember, &value) == nullptr) {
      reportInvalid(result, 121, "formatDynamicReportItems",
                    "json1 dynamic object invalid. something's wrong with value item")
          .addString("json1DynamicObjectBegin", arrayText)
          .addString("value", valueMember);
      return false;
    }
    appendText(text, format.valuePrefix, result);
    // An array value writes each string with its own string prefix and suffix, separated by
    // arraySeparator; the first non-string element ends the item with a failure.
    if (value.kind == qverr_JsonToken::kArray) {
      bool ok = true;
      bool first = true;
      forEachElement(value, [&](const qverr_JsonToken& part, const char*, const char*) {
        if (!first) appendText(text, format.arraySeparator, result);
        first = false;
        ok = writeString(format, part, text, result);
        return ok;
      });
      if (!ok) return false;
    } else if (!writeString(format, value, text, result)) {
      return false;
    }
    appendText(text, format.valueSuffix, result);
  }
  appendText(text, format.itemSuffix, result);
  // Appends can fail on memory without a false return along the way, so the status decides the
  // answer.
  return result.code >= 0;
}

// The member's items, when the report has that member.
void formatMember(const ItemFormatEntry* items, const char* report, const char* member, qvhtl::String& out,
                  qverr::Status& result) {
  // A report without the member adds nothing and records nothing.
  if (const char* array = qverr_jsonFindMember(report, member))
    formatDynamicReportItems(items, array, out, result);
}

// Only CR and LF are trimmed, at both ends; blanks and tabs stay, so "\n\nabc\r\n" becomes "abc".
void stripLineBreaks(qvhtl::String& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  text.truncate(end);
  size_t start = 0;
  while (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  qverr::OwnedStatus ignored;  // shortening never grows
  text.erase(0, start, ignored.status);
}

// Owns a description returned by the session lookups and frees it with std::free when the level's
// scope ends, on every return path.
struct Allocated {
  char* text = nullptr;
  ~Allocated() { std::free(text); }
};

}  // namespace

void RawTextFormatter::format(uint32_t depth, qvhtl::String& text, qverr::Status& status) {
  // Trimming first keeps the indent off empty leading or trailing lines.
  stripLineBreaks(text);
  // Depth 0 keeps the text as it is. At depth 2, "a\nb" becomes six blanks, "a", a line break, six
  // blanks and "b", followed by "\n\n".
  if (depth > 0) {
    qvhtl::String indented;
    auto indent = [&] {
      for (uint32_t i = 0; i < depth; ++i) indented.append(kIndent, status);
    };
    indent();
    for (size_t i = 0; i < text.size(); ++i) {
      indented.pushBack(text[i], status);
      if (text[i] == '\n') indent();
    }
    text = std::move(indented);
  }
  text.append("\n\n", status);
}

void formatDynamicReportItems(const ItemFormatEntry* items, const char* arrayJson, qvhtl::String& out,
                              qverr::Status& result) {
  // A null array, an unreadable value or a non-array ends silently; only a malformed element
  // records an error.
  if (arrayJson == nullptr || result.code < 0) return;
  qverr_JsonToken array;
  const char* end = qverr_jsonReadValue(arrayJson, &array);
  if (end == nullptr || array.kind != qverr_JsonToken::kArray) return;
  const std::string_view arrayText(array.position, static_cast<size_t>(end - array.position));
  // Items collect in a scratch string, so a failing element leaves `out` without even the items
  // already written.
  qvhtl::String text;
  bool ok = true;
  forEachElement(array, [&](const qverr_JsonToken& element, const char*, const char*) {
    ok = writeItem(items, element, arrayText, text, result);
    return ok;
  });
  if (ok) out.append(text.view(), result);
}

// Each level is appended to `out` before its nested errors, so the output is depth-first: the
// parent, the first child, that child's own nested errors, then the next child.
void translateErrStatusToFormattedText(Session* session, const SectionFormat& sections,
                                       const ItemFormatEntry* items, NestedFormatter& formatter,
                                       uint32_t depth, int32_t code, const char* descriptionJson,
                                       uint32_t language, uint32_t flags, qvhtl::String& out,
                                       qverr::Status& result) {
  if (result.code < 0) return;
  const char* json = descriptionJson != nullptr ? descriptionJson : "";
  // Depths 0 through kMaxDepth are rendered; the level below that records the invalid-parameter
  // error instead of recursing further.
  if (depth > kMaxDepth) {
    reportInvalid(result, 199, "translateErrStatusToFormattedText", "nested_error nests too deeply")
        .addUInt("depth", depth);
    return;
  }

  qvhtl::String name;
  qverr_JsonToken token;
  // A missing, unreadable, non-string or empty "translator" member falls back to qvxlator_default.
  const char* member = qverr_jsonFindMember(json, "translator");
  if (member != nullptr && qverr_jsonReadValue(member, &token) != nullptr &&
      token.kind == qverr_JsonToken::kString && token.length > 0) {
    qverr_jsonUnescape(token, name, result);
  } else {
    name.assign(kDefaultXlator, result);
  }
  if (result.code < 0) return;

  Allocated staticText;
  Allocated report;
  // The static text is looked up under the resolved name, so the default translator supplies it
  // when the description names none.
  if ((flags & kStatic) != 0) staticText.text = getStaticDesc(session, code, name.data(), language, result);
  // The default translator is never asked for a report, so its dynamic and debug sections stay
  // empty and getDynamicDesc is not reached for a description without a translator member.
  if ((flags & (kDynamic | kDebug)) != 0 && name.view() != kDefaultXlator) {
    report.text = getDynamicDesc(session, json, language, result);
  }

  qvhtl::String level;
  // A failed lookup leaves the text null, and its whole section, separators included, is left out.
  if ((flags & kStatic) != 0 && staticText.text != nullptr) {
    appendText(level, sections.beforeStatic, result);
    level.append(staticText.text, result);
    appendText(level, sections.afterStatic, result);
  }
  if ((flags & kDynamic) != 0 && report.text != nullptr) {
    appendText(level, sections.beforeDynamic, result);
    formatMember(items, report.text, "dynamic", level, result);
    appendText(level, sections.afterDynamic, result);
  }
  if ((flags & kDebug) != 0 && report.text != nullptr) {
    appendText(level, sections.beforeDebug, result);
    formatMember(items, report.text, "debug", level, result);
    appendText(level, sections.afterDebug, result);
  }
  // The formatter sees only this level's text, so the indent follows this depth even though `out`
  // already holds the parent levels.
  formatter.format(depth, level, result);
  out.append(level.view(), result);

  if ((flags & kNested) == 0 || result.code < 0) return;
  const char* nested = qverr_jsonFindMember(json, "nested_error");
  if (nested == nullptr) return;
  // Nested levels always get static, dynamic and nested (1+2+8 = 11), and keep debug only when
  // this level had it (15).
  const uint32_t nestedFlags = (flags & kDebug) != 0 ? 15u : 11u;
  auto renderNested = [&](const qverr_JsonToken& object, const char* begin, const char* end) {
    qvhtl::String text;  // the nested description on its own
    // The nested object is copied into its own NUL-terminated string, so it is handed on as a
    // standalone description ending where the object ends.
    text.assign(std::string_view(begin, static_cast<size_t>(end - begin)), result);
    if (result.code < 0) return false;
    // The nested code comes from the object's own "code" member, not from this level's code.
    const int32_t nestedCode = qverr_jsonGetInt(qverr_jsonFindMember(object.position, "code"));
    translateErrStatusToFormattedText(session, sections, items, formatter, depth + 1, nestedCode, text.data(),
                                      language, nestedFlags, out, result);
    return result.code >= 0;
  };
  qverr_JsonToken value;
  const char* end = qverr_jsonReadValue(nested, &value);
  // nested_error may be one object or an array of objects; any other kind is an error, reported
  // with kind 0 when the value cannot be read at all.
  if (end != nullptr && value.kind == qverr_JsonToken::kObject) {
    renderNested(value, value.position, end);
  } else if (end != nullptr && value.kind == qverr_JsonToken::kArray) {
    forEachElement(value, [&](const qverr_JsonToken& element, const char* begin, const char* after) {
      // A non-object element stops the walk; the objects rendered before it stay in `out`.
      if (element.kind != qverr_JsonToken::kObject) {
        reportInvalid(result, 255, "translateErrStatusToFormattedText",
                      "nested_error contains invalid json type on one of the element")
            .addString("json", json)
            .addInt("invalid json_type", element.kind);
        return false;
      }
      return renderNested(element, skipBlanks(begin), after);
    });
  } else {
    reportInvalid(result, 262, "translateErrStatusToFormattedText", "nested_error contains invalid json type")
        .addString("json", json)
        .addInt("jsonz_type", end != nullptr ? value.kind : 0);
  }
}

void translateErrStatusToRawText(Session* session, const qverr::Status& status, uint32_t language,
                                 uint32_t flags, qvhtl::String& out, qverr::Status& result) {
  // A zero code renders nothing, whatever the flags.
  if (status.code == 0 || result.code < 0) return;
  RawTextFormatter formatter;
  translateErrStatusToFormattedText(session, kRawSections, kRawItems, formatter, 0, status.code, status.json,
                                    language, flags, out, result);
  // Line breaks are trimmed from both ends of all of `out`, so the text does not end with the last
  // level's "\n\n".
  stripLineBreaks(out);
}

}  // namespace qvxlator::json1
