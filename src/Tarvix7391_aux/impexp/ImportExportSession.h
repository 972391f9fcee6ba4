// The auxiliary library's object for one IVI session: found again from the session handle through
// the hidden attribute it registers, it owns everything the import, export, save and restore exports
// work with for that session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "impexp/SessionAttributeDefinition.h"
#include "impexp/importexport/AttributeFacadeFactory.h"
#include "impexp/importexport/GetAttributeHelperInterface.h"
#include "impexp/importexport/ImporterExporter.h"
#include "impexp/importexport/SaverRestorer.h"
#include "impexp/importexport/SessionDescription.h"
#include "zqivi/session/Session.h"

namespace impexp_auxTemplate {

class ImportExportSession final : public zqivi::Session<SessionAttributeDefinition> {
 public:
  // Takes the wrapper and the reader (not null), also when it throws. The channel text is not used: the
  // session's channel string is always empty. Registers the hidden attribute, takes the two
  // snapshots of the exportable attributes and only then stores its own address there.
  ImportExportSession(zqivi::IviWrapperInterface* wrapper,
                      std::unique_ptr<impexp::GetAttributeHelperInterface> reader, int32_t language,
                      const char* channels, std::string optionString, int32_t modelNumber);
  ~ImportExportSession() override;

  const impexp::SessionDescription& description() const { return description_; }
  impexp::ImporterExporter& importerExporter() { return importerExporter_; }
  impexp::SaverRestorer& saverRestorer() { return saverRestorer_; }
  // Throws the plug-in's refusal while its initialisation or close of the session runs on another
  // thread: the object is attached before the initialisation returns.
  void requireOpenSession();

 private:
  impexp::SessionDescription description_;
  std::unique_ptr<impexp::GetAttributeHelperInterface> reader_;
  impexp::AttributeFacadeFactory factory_;
  impexp::ImporterExporter importerExporter_;
  impexp::SaverRestorer saverRestorer_;
};

}  // namespace impexp_auxTemplate
