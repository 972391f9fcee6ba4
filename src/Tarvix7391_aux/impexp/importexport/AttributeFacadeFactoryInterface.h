// Makes typed attribute views by IVI type code.
#pragma once

#include <cstdint>
#include <memory>

#include "impexp/importexport/IviAttributeInterface.h"

namespace impexp {

// Lets callers build attribute views without knowing the concrete view class; each result is a
// shared pointer to the untyped base.
class AttributeFacadeFactoryInterface {
 public:
  virtual ~AttributeFacadeFactoryInterface() {}
  // type is an IVI type code such as kTypeViInt32; an implementation may ignore name.
  virtual std::shared_ptr<IviAttributeBaseInterface> create(const AttributeKey& key, int32_t type,
                                                            const char* name) = 0;
  // Finds the type from the key itself rather than from the caller.
  virtual std::shared_ptr<IviAttributeBaseInterface> createFromKey(const AttributeKey& key) = 0;
};

}  // namespace impexp
