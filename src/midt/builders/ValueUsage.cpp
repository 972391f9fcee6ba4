/*
 * Writes one usage entry at the cursor: an object with type and usage strings, a value array of
 * the given ints, and a nested value_type object naming the enum by its id.
 */
#include "midt/builders/ValueUsage.h"

namespace midt::internal {

void addEnumListUsage(qverr_JsonCursor& cursor, const char* usage, uint32_t enumId,
                      const std::vector<int32_t>& values) {
  qverr_GrowFn grow = cursor.grow;
  qverr::Status* status = cursor.status;
  char* p = qverr_jsonBeginObject(cursor.position, nullptr, grow, status);
  p = qverr_jsonAddString(p, "type", "usage", grow, status);
  p = qverr_jsonAddString(p, "usage", usage, grow, status);
  p = qverr_jsonBeginArray(p, "value", grow, status);
  for (int32_t value : values) p = qverr_jsonAddInt(p, nullptr, value, grow, status);
  if (p != nullptr) ++p;  // past the array
  p = qverr_jsonBeginObject(p, "value_type", grow, status);
  p = qverr_jsonAddString(p, "type", "enum", grow, status);
  p = qverr_jsonAddInt(p, "id", static_cast<int32_t>(enumId), grow, status);
  p = qverr_jsonAddString(p, "value_type", "int32_t", grow, status);
  if (p != nullptr) ++p;  // past the value type
  // Each ++p and this + 1 step past a closing position: first the array's, then value_type's, then
  // the outer object's. A null p stays null.
  cursor.position = p != nullptr ? p + 1 : nullptr;
}

}  // namespace midt::internal
