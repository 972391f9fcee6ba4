// Makes a document's views by IVI type code, adding the entry first when the container lacks it: on
// export that is how the container is filled.
#pragma once

#include "impexp/importexport/AttributeFacadeFactoryInterface.h"
#include "impexp/importexport/JSONAttributeContainerInterface.h"

namespace impexp {

class JSONAttributeFacadeFactory final : public AttributeFacadeFactoryInterface {
 public:
  explicit JSONAttributeFacadeFactory(JSONAttributeContainerInterface& container) : container_(container) {}
  JSONAttributeFacadeFactory(const JSONAttributeFacadeFactory&) = delete;
  JSONAttributeFacadeFactory& operator=(const JSONAttributeFacadeFactory&) = delete;

  // An existing entry keeps its name and code. Throws 0xBFFA9178 for a code without a view.
  std::shared_ptr<IviAttributeBaseInterface> create(const AttributeKey& key, int32_t type,
                                                    const char* name) override;
  // The entry's own name and code; the container's 0xBFFA000C when it has none.
  std::shared_ptr<IviAttributeBaseInterface> createFromKey(const AttributeKey& key) override;

 private:
  JSONAttributeContainerInterface& container_;
};

}  // namespace impexp
