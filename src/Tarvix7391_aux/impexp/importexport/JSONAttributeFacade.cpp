/*
 * Defines the constructor and value read of the typed view over one container entry, and compiles
 * that view once for each of the seven value types the header declares extern. The constructor
 * checks the key first, so no view is ever built for a key the container lacks.
 */
#include "impexp/importexport/JSONAttributeFacade.h"

#include <utility>

#include "zqivi/Raise.h"

namespace impexp {

template <class T>
JSONAttributeFacade<T>::JSONAttributeFacade(JSONAttributeContainerInterface& container, AttributeKey key)
    : container_(container), key_(std::move(key)) {
  if (!container_.contains(key_)) {
    zqivi::raise(static_cast<int32_t>(0xBFFA000C), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0C)",
                 "impexp/importexport/JSONAttributeFacade", 53, [&](qverr_JsonCursor& cursor) {
                   cursor.addUInt32Usage("kUsageTypeAttributeId", static_cast<uint32_t>(key_.id));
                 });
  }
}

template <class T>
T JSONAttributeFacade<T>::getValue() const {
  // Value-initialised, then filled by the container overload whose parameter type is T.
  T value{};
  container_.getValue(key_, value);
  return value;
}

template class JSONAttributeFacade<ViInt32>;
template class JSONAttributeFacade<ViInt64>;
template class JSONAttributeFacade<ViReal64>;
template class JSONAttributeFacade<std::string>;
template class JSONAttributeFacade<ViAddr>;
template class JSONAttributeFacade<ViSession>;
template class JSONAttributeFacade<ViBoolean>;

}  // namespace impexp
