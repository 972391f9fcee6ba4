/*
 * Turns an attribute key and an IVI type code into a typed view sharing the factory's wrapper and
 * helper. createFromKey first asks the engine for the type, then goes through create.
 */
#include "impexp/importexport/AttributeFacadeFactory.h"

#include "impexp/importexport/AttributeFacade.h"

namespace impexp {

std::shared_ptr<IviAttributeBaseInterface> AttributeFacadeFactory::create(const AttributeKey& key,
                                                                          int32_t type, const char*) {
  // Starts empty and stays empty unless visitValueType runs the lambda below.
  std::shared_ptr<IviAttributeBaseInterface> facade;
  visitValueType(type,
                 [&]<class T>(T*) { facade = std::make_shared<AttributeFacade<T>>(wrapper_, helper_, key); });
  return facade;
}

std::shared_ptr<IviAttributeBaseInterface> AttributeFacadeFactory::createFromKey(const AttributeKey& key) {
  // The returned status is not read, so type keeps kTypeUnknown unless the engine writes it, and
  // create then gets that code.
  ViInt32 type = kTypeUnknown;
  wrapper_.getAttributeType(static_cast<ViAttr>(key.id), &type, 0);
  return create(key, type, "");
}

}  // namespace impexp
