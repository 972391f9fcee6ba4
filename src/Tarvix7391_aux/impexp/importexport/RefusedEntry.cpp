/*
 * Adds a refused entry's attribute, channel and value to a refusal's JSON description, but only
 * when the description's ordered data is missing or an empty array. The view-based overload
 * renders the view's value as text, chosen by the entry's type code, and names only the attribute
 * and channel when that read fails.
 */
#include "impexp/importexport/RefusedEntry.h"

#include <cstdint>
#include <string_view>

#include "errors/Json.h"
#include "errors/Status.h"
#include "impexp/importexport/IviAttributeInterface.h"
#include "qvmxlScopeElaborations/TextForms.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kValueUsage = "kUsageTypeInvalidValue";

// True when the translator info or its ordered data is absent, or when the data is an array
// holding only whitespace; any other value, including one that is not an array, counts as already
// describing the refusal.
bool namesNothing(const qverr::Status& refusal) {
  const char* info = qverr_jsonFindMember(refusal.json, "translator_info");
  const char* data = info != nullptr ? qverr_jsonFindMember(info, "ordered_data") : nullptr;
  if (data == nullptr) return true;
  if (*data != '[') return false;
  ++data;
  while (*data == ' ' || *data == '\n' || *data == '\r' || *data == '\t') ++data;
  return *data == ']';
}

}  // namespace

std::string valueText(double value) { return qvmxlScopeElaborations::exactEngineering(value); }

void describeRefusedEntry(qverr_JsonCursor& cursor, int32_t id, const std::string& channel,
                          const std::string* value) {
  cursor.addAttributeUsage(static_cast<uint32_t>(id), std::string_view(channel));
  if (value != nullptr) cursor.addStringUsage(kValueUsage, *value);
}

void nameRefusedEntry(qverr::Status& refusal, int32_t id, const std::string& channel,
                      const std::string* value) {
  if (refusal.json == nullptr || !namesNothing(refusal)) return;
  // The cursor can come back empty, in which case nothing is added.
  qverr_JsonCursor cursor = qverr_openOrderedData(refusal, zqivi::kTranslator);
  if (cursor) describeRefusedEntry(cursor, id, channel, value);
}

void nameRefusedEntry(qverr::Status& refusal, const IviAttributeBaseInterface& entry) {
  const AttributeKey key = entry.getKey();
  std::string value;
  bool valued = false;
  try {
    visitValueType(entry.getType(), [&]<class T>(T*) {
      value = qvmxlScopeElaborations::entryValueText(
          dynamic_cast<const IviAttributeInterface<T>&>(entry).getValue());
      valued = true;
    });
  } catch (...) {
    // An entry without a value (an address) is named by its attribute and channel.
    valued = false;
  }
  nameRefusedEntry(refusal, key.id, key.channel, valued ? &value : nullptr);
}

}  // namespace impexp
