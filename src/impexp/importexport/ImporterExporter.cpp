/*
 * Walks the session's attribute iterator once and keeps each non-null facade in the snapshot, in
 * iteration order. Null facades are dropped, so the snapshot never holds one.
 */
#include "impexp/importexport/ImporterExporter.h"

#include <utility>

namespace impexp {

ImporterExporter::ImporterExporter(zqivi::IviWrapperInterface& wrapper,
                                   AttributeFacadeFactoryInterface& factory,
                                   const SessionDescription& description, IviSessionAttributeIterator begin,
                                   const IviSessionAttributeIterator& end)
    : wrapper_(wrapper), factory_(factory), description_(description) {
  for (; begin != end; ++begin) {
    // Every consumer of the snapshot uses its entries unchecked.
    if (std::shared_ptr<IviAttributeBaseInterface> facade = *begin) snapshot_.push_back(std::move(facade));
  }
}

ImporterExporter::~ImporterExporter() = default;

}  // namespace impexp
