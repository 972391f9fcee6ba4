// Each export is a frame over one worker of the session's import/export object.
#include "configio/AuxExports.h"

#include <Tarvix7391.h>

#include <memory>
#include <string>
#include <utility>

#include "configio/ExportFrame.h"
#include "configio/OptionString.h"
#include "errors/Exception.h"
#include "impexp/ImportExportSession.h"
#include "impexp/importexport/GetDesiredAttributeHelper.h"
#include "ivibinding/DriverAttributes.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/Raise.h"
#include "zqivi/session/SessionBase.h"

namespace {

// Initialize and Close run without the session lock; their failures go to handle 0.
template <class Work>
int32_t unlocked(Work&& work) {
  qverr::OwnedStatus status;
  try {
    work();
  } catch (...) {
    configio::reportCurrentException(status.status, 0);
  }
  return status.status.code;
}

// The plug-in installs its attribute handler once it has registered every attribute of the
// session: before that a snapshot would miss them, so the object is made only after it.
void requireRegisteredAttributes(zqivi::IviWrapper& wrapper) {
  ViAddr handler = nullptr;
  if (wrapper.attributeIsAvailable(nullptr, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR) == 1)
    wrapper.getAttributeViAddr(nullptr, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR, 0, &handler, 0);
  if (handler == nullptr)
    zqivi::raise(static_cast<int32_t>(0xBFFA1190), "(-1074130544L)", "configio/AuxExports", 40);
}

// Makes and attaches the session's object, inside `use`.
void attach(uint32_t vi, const configio::SessionUse& use) {
  auto wrapper = std::make_unique<zqivi::IviWrapper>(vi);
  requireRegisteredAttributes(*wrapper);
  auto reader = std::make_unique<impexp::GetDesiredAttributeHelper>();
  // Through the plug-in, which refuses a call of another thread while it initialises or closes
  // the session: one that has installed its handler may still be setting the attributes up. Read
  // before any attribute whose read the plug-in serves; since the session has its attributes, no
  // initialisation can begin after it.
  ViInt32 modelNumber = 0;
  reader->getDesiredValue(*wrapper, "", TARVIX_ATTR_PRODUCT_CODE, modelNumber);
  ViInt32 language = 0;
  // A framework that does not register the language gets English, as from every other reader; it
  // is asked first, since a refused read would stay the session's error.
  if (wrapper->attributeIsAvailable("", TARVIX_ATTR_LANGUAGE_INDEX) == 1) {
    try {
      wrapper->getAttributeViInt32("", TARVIX_ATTR_LANGUAGE_INDEX, 0, &language, 0);
    } catch (const qverr::Exception&) {
      language = 0;
    }
  }
  std::string options = Tarvix7391_aux_buildOptionString(*wrapper);
  // Owned through the session's hidden attribute from here on, until Close.
  auto* object = new impexp_auxTemplate::ImportExportSession(wrapper.release(), std::move(reader), language,
                                                             "", std::move(options), modelNumber);
  // A close that overtook this call left the object to it: it goes as this call leaves.
  if (use.closedSince()) {
    use.retract(object);
    zqivi::raiseNoSessionObject();
  }
}

}  // namespace

int32_t Tarvix7391_aux_Initialize(uint32_t vi) {
  return unlocked([&] {
    // Inside from the start, so that a close on another thread before the object is attached is
    // seen: the plug-in's close takes the auxiliary object first.
    configio::SessionUse use(vi);
    try {
      attach(vi, use);
    } catch (...) {
      // What failed under a close is the session going away.
      if (use.closedSince()) zqivi::raiseNoSessionObject();
      throw;
    }
  });
}

int32_t Tarvix7391_aux_Close(uint32_t vi) {
  // Deleted at once unless another call is inside the session, then by the last one to leave.
  return unlocked([&] { configio::SessionUse(vi).close(); });
}

int32_t Tarvix7391_aux_ImportAttributeConfigurationFile(uint32_t vi, const char* filePath) {
  return configio::runLocked(vi, [&](impexp_auxTemplate::ImportExportSession& session) {
    session.importerExporter().importFile(filePath);
    return 0;
  });
}

int32_t Tarvix7391_aux_ExportAttributeConfigurationFile(uint32_t vi, const char* filePath) {
  return configio::runLocked(vi, [&](impexp_auxTemplate::ImportExportSession& session) {
    session.importerExporter().exportFile(filePath);
    return 0;
  });
}

int32_t Tarvix7391_aux_ImportAttributeConfigurationBuffer(uint32_t vi, int32_t size,
                                                          const char* configuration) {
  return configio::runLocked(vi, [&](impexp_auxTemplate::ImportExportSession& session) {
    // A negative size reads up to the NUL.
    session.importerExporter().importBuffer(static_cast<uint32_t>(size), configuration);
    return 0;
  });
}

int32_t Tarvix7391_aux_ExportAttributeConfigurationBuffer(uint32_t vi, int32_t size, char* configuration) {
  return configio::runLocked(vi, [&](impexp_auxTemplate::ImportExportSession& session) {
    return session.importerExporter().exportBuffer(size, configuration);
  });
}

int32_t Tarvix7391_aux_SaveAttributes(uint32_t vi) {
  return configio::runLocked(vi, [](impexp_auxTemplate::ImportExportSession& session) {
    session.saverRestorer().save();
    return 0;
  });
}

int32_t Tarvix7391_aux_RestoreAttributes(uint32_t vi) {
  return configio::runLocked(vi, [](impexp_auxTemplate::ImportExportSession& session) {
    session.saverRestorer().restore();
    return 0;
  });
}
