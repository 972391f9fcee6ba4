#include "impexp/ImportExportSession.h"

#include <Tarvix7391.h>

#include <utility>

namespace impexp_auxTemplate {

ImportExportSession::ImportExportSession(zqivi::IviWrapperInterface* wrapper,
                                         std::unique_ptr<impexp::GetAttributeHelperInterface> reader,
                                         int32_t language, const char*, std::string optionString,
                                         int32_t modelNumber)
    : Session(wrapper, language),
      description_{std::string(), std::move(optionString), modelNumber},
      reader_(std::move(reader)),
      factory_(this->wrapper(), *reader_),
      // Each snapshot is a walk of its own.
      importerExporter_(this->wrapper(), factory_, description_,
                        impexp::IviSessionAttributeIterator::begin(this->wrapper(), factory_),
                        impexp::IviSessionAttributeIterator::end(this->wrapper(), factory_)),
      saverRestorer_(this->wrapper(), factory_, description_,
                     impexp::IviSessionAttributeIterator::begin(this->wrapper(), factory_),
                     impexp::IviSessionAttributeIterator::end(this->wrapper(), factory_)) {
  // On failure the members and the attribute go again, and the address was never there.
  publish();
}

ImportExportSession::~ImportExportSession() = default;

void ImportExportSession::requireOpenSession() {
  // The read the object was made with: the plug-in answers it whenever the session is open to
  // this thread.
  ViInt32 modelNumber = 0;
  reader_->getDesiredValue(wrapper(), "", TARVIX_ATTR_PRODUCT_CODE, modelNumber);
}

}  // namespace impexp_auxTemplate
