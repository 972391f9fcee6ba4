// Makes the session's attribute views by IVI type code.
#pragma once

#include "impexp/importexport/AttributeFacadeFactoryInterface.h"
#include "impexp/importexport/GetAttributeHelperInterface.h"
#include "zqivi/IviWrapperInterface.h"

namespace impexp {

// The wrapper and the helper belong to the session's object and outlive the factory and its views.
class AttributeFacadeFactory final : public AttributeFacadeFactoryInterface {
 public:
  AttributeFacadeFactory(zqivi::IviWrapperInterface& wrapper, GetAttributeHelperInterface& helper)
      : wrapper_(wrapper), helper_(helper) {}
  AttributeFacadeFactory(const AttributeFacadeFactory&) = delete;
  AttributeFacadeFactory& operator=(const AttributeFacadeFactory&) = delete;

  // The name is not needed on this side. Empty for a code without a view.
  std::shared_ptr<IviAttributeBaseInterface> create(const AttributeKey& key, int32_t type,
                                                    const char* name) override;
  // The type as the engine reports it.
  std::shared_ptr<IviAttributeBaseInterface> createFromKey(const AttributeKey& key) override;

 private:
  zqivi::IviWrapperInterface& wrapper_;
  GetAttributeHelperInterface& helper_;
};

}  // namespace impexp
