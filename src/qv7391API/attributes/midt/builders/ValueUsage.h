// Value usages of the validating builders' error reports, by value type. Enumerations are
// written in the enumeration form tagged with the attribute's identifier.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "errors/Json.h"

namespace midt::internal {

// Picks the cursor call by value type at compile time. enumId is used only for enumerations. Any
// type not handled here, such as uint32_t, fails the static_assert when instantiated.
template <class T>
void addValueUsage(qverr_JsonCursor& cursor, const char* usage, uint32_t enumId, const T& value) {
  if constexpr (std::is_enum_v<T>) {
    // For example, kTriggerSlopePositive under attribute identifier 7 goes in as enum 7, value 1.
    cursor.addEnumUsage(usage, static_cast<int32_t>(enumId), static_cast<int32_t>(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    cursor.addBoolUsage(usage, value);
  } else if constexpr (std::is_same_v<T, double>) {
    cursor.addFloatUsage(usage, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    cursor.addStringUsage(usage, value);
  } else {
    static_assert(std::is_same_v<T, int32_t>, "no usage form for this value type");
    cursor.addInt32Usage(usage, value);
  }
}

// Lists exist only for enumerations, doubles and strings. A bool or int32_t list fails the
// static_assert.
template <class T>
void addValueListUsage(qverr_JsonCursor& cursor, const char* usage, uint32_t enumId,
                       const std::vector<T>& values) {
  if constexpr (std::is_enum_v<T>) {
    // Converts each enumerator to its number, so {kTriggerSlopeNegative, kTriggerSlopePositive}
    // becomes {0, 1}.
    const std::vector<int32_t> numbers(values.begin(), values.end());
    cursor.addEnumListUsage(qverr_makeValidEnumValuesUsage(usage, static_cast<int32_t>(enumId), numbers));
  } else if constexpr (std::is_same_v<T, double>) {
    cursor.addDoubleListUsage(qverr_makeValidDoubleValuesUsage(usage, values));
  } else {
    static_assert(std::is_same_v<T, std::string>, "no list usage form for this value type");
    // The string list helper takes no usage name, so the name is set on its result before it is
    // added.
    qverr_Usage list = qverr_makeValidStringValuesUsage(values);
    list.name = usage;
    cursor.addStringListUsage(list);
  }
}

}  // namespace midt::internal
