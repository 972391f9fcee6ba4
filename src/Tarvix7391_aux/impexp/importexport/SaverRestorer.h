// Keeps one rendered document per session in memory and applies it again on request, through an
// importer/exporter of its own (its own snapshot), apart from the one the import and export exports
// use.
#pragma once

#include <string>
#include <utility>

#include "impexp/importexport/ImporterExporter.h"

namespace impexp {

class SaverRestorerInterface {
 public:
  virtual ~SaverRestorerInterface() {}
  virtual void save() = 0;
  virtual void restore() = 0;
};

class SaverRestorer : public SaverRestorerInterface {
 public:
  SaverRestorer(zqivi::IviWrapperInterface& wrapper, AttributeFacadeFactoryInterface& factory,
                const SessionDescription& description, IviSessionAttributeIterator begin,
                const IviSessionAttributeIterator& end)
      : renderer_(description, timeGetter_),
        importerExporter_(wrapper, factory, description, std::move(begin), end) {}
  SaverRestorer(const SaverRestorer&) = delete;
  SaverRestorer& operator=(const SaverRestorer&) = delete;
  ~SaverRestorer() override = default;

  // The kept document changes only when the new one was rendered.
  void save() override;
  // Applies the kept document again; before any save that is an empty text, which the parser
  // refuses before anything is touched.
  void restore() override;

  const ImporterExporter& importerExporter() const { return importerExporter_; }

 private:
  UTCTimeGetter timeGetter_;
  ConfigurationBufferRenderer renderer_;
  ImporterExporter importerExporter_;
  // Empty until the first successful save.
  std::string keptDocument_;
};

}  // namespace impexp
