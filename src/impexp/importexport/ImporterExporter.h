// Moves the session's user-set attributes into configuration documents and back. The attributes
// export may write are fixed once, when it is built (its snapshot).
#pragma once

#include <memory>
#include <vector>

#include "impexp/importexport/AttributeFacadeFactoryInterface.h"
#include "impexp/importexport/ConfigurationBufferRenderer.h"
#include "impexp/importexport/IviSessionAttributeIterator.h"
#include "impexp/importexport/SessionDescription.h"

namespace zqivi {
class IviWrapperInterface;
}

namespace impexp {

using AttributeSnapshot = std::vector<std::shared_ptr<IviAttributeBaseInterface>>;

class ImporterExporter {
 public:
  // Takes the snapshot from begin up to end. Wrapper, factory and description belong to the
  // session's object and outlive this one.
  ImporterExporter(zqivi::IviWrapperInterface& wrapper, AttributeFacadeFactoryInterface& factory,
                   const SessionDescription& description, IviSessionAttributeIterator begin,
                   const IviSessionAttributeIterator& end);
  ImporterExporter(const ImporterExporter&) = delete;
  ImporterExporter& operator=(const ImporterExporter&) = delete;
  virtual ~ImporterExporter();

  const AttributeSnapshot& snapshot() const { return snapshot_; }

 private:
  zqivi::IviWrapperInterface& wrapper_;
  AttributeFacadeFactoryInterface& factory_;
  const SessionDescription& description_;
  UTCTimeGetter timeGetter_;
  ConfigurationBufferRenderer renderer_{description_, timeGetter_};
  AttributeSnapshot snapshot_;
};

}  // namespace impexp
