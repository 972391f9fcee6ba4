// Keeps one rendered document per session in memory and applies it again on request, through an
// importer/exporter of its own (its own snapshot), apart from the one the import and export exports
// use.
#pragma once

#include <string>
#include <utility>

#include "impexp/importexport/ImporterExporter.h"

namespace impexp {

class SaverRestorer {
 public:
  SaverRestorer(zqivi::IviWrapperInterface& wrapper, AttributeFacadeFactoryInterface& factory,
                const SessionDescription& description, IviSessionAttributeIterator begin,
                const IviSessionAttributeIterator& end)
      : renderer_(description, timeGetter_),
        importerExporter_(wrapper, factory, description, std::move(begin), end) {}
  SaverRestorer(const SaverRestorer&) = delete;
  SaverRestorer& operator=(const SaverRestorer&) = delete;
  virtual ~SaverRestorer() = default;

  const ImporterExporter& importerExporter() const { return importerExporter_; }

 private:
  UTCTimeGetter timeGetter_;
  ConfigurationBufferRenderer renderer_;
  ImporterExporter importerExporter_;
  // Empty until the first successful save.
  std::string keptDocument_;
};

}  // namespace impexp
