/*
 * Builds a typed view for a key, first adding the container entry when it is missing, and rebuilds
 * a view from an entry's stored name and code. visitValueType maps the code to its value type and
 * hands the lambda a pointer of that type; a false result leaves the view null, and the call then
 * raises.
 */
#include "impexp/importexport/JSONAttributeFacadeFactory.h"

#include <string>

#include "impexp/importexport/JSONAttributeFacade.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

std::shared_ptr<IviAttributeBaseInterface> JSONAttributeFacadeFactory::create(const AttributeKey& key,
                                                                              int32_t type,
                                                                              const char* name) {
  if (!container_.contains(key)) container_.add(key, type, name != nullptr ? name : "");
  std::shared_ptr<IviAttributeBaseInterface> facade;
  const bool known = visitValueType(
      type, [&]<class T>(T*) { facade = std::make_shared<JSONAttributeFacade<T>>(container_, key); });
  if (!known) {
    zqivi::raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault",
                 "impexp/importexport/JSONAttributeFacadeFactory", 53, [](qverr_JsonCursor& cursor) {
                   cursor.addComment("Unknown type when creating attribute facade!");
                 });
  }
  return facade;
}

std::shared_ptr<IviAttributeBaseInterface> JSONAttributeFacadeFactory::createFromKey(
    const AttributeKey& key) {
  // Copied into a local string so that the pointer passed to create stays valid for the whole
  // call.
  const std::string name = container_.getName(key);
  return create(key, container_.getType(key), name.c_str());
}

}  // namespace impexp
