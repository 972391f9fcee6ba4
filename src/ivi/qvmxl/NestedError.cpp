/*
 * Copies one status's JSON description into another's nested_error array, checking the shape of
 * both sides before any text is inserted into the target.
 */
#include "qvmxl/NestedError.h"

#include <cstring>

#include "errors/Json.h"
#include "errors/Status.h"

namespace qverr {

bool setNestedError(Status& target, const Status& source) {
  OwnedStatus copy;
  // A status with code 0 or no JSON contributes an empty object, which then gets only the source's
  // code.
  const bool hasText = source.code != 0 && source.json != nullptr;
  if (hasText && std::strlen(source.json) > 0x7FFFFFFDu) return false;
  if (qverr_setJson(&copy.status, hasText ? source.json : "{}") == nullptr) return false;
  qverr_JsonToken root;
  if (qverr_jsonReadValue(copy.status.json, &root) == nullptr || root.kind != qverr_JsonToken::kObject)
    return false;
  if (qverr_jsonFindMember(copy.status.json, "code") == nullptr &&
      !qverr_openRoot(copy.status).addInt("code", source.code)) {
    return false;
  }

  // An existing nested_error member must be an array, and the copy goes at the position
  // qverr_jsonFindEnd gives for it. Otherwise the array is begun in the target's root.
  char* position = nullptr;
  if (char* nested = target.json != nullptr ? qverr_jsonFindMember(target.json, "nested_error") : nullptr) {
    if (*nested != '[') return false;
    position = qverr_jsonFindEnd(nested);
  } else {
    qverr_JsonCursor root = qverr_openRoot(target);
    if (!root) return false;
    position = qverr_jsonBeginArray(root.position, "nested_error", &qverr_growJson, &target);
  }
  return qverr_jsonInsertText(position, copy.status.json, &qverr_growJson, &target) != nullptr;
}

}  // namespace qverr
