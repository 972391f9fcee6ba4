/*
 * Plays the framework's side of an IVI session. `open` creates the engine session and records its
 * instrument model. `makeMeAScope` loads the plug-in once and binds it to that session, and `init`
 * records the resource before calling the plug-in's init export. `close` calls the plug-in's close
 * export only when binding succeeded, then disposes the session. Before the plug-in is loaded,
 * every export call answers qvivi::kErrorMissingFunction. The model name is process-wide and set
 * through test control.
 */
#include "ClassDriver.h"

#include "ClassDriverTestControl.h"
#include "errors/Status.h"
#include "platform/DynLib.h"

namespace classdriver {

namespace {
constexpr const char* kPluginName = "Tarvix7391";
constexpr ViAttr kAttrLanguage = 1199999;
constexpr ViAttr kAttrInstrumentModel = 1050512;
constexpr ViAttr kAttrResourceDescriptor = 1050304;
constexpr ViInt32 kOptionDriver = 4;
std::string modelName = "7391";
}  // namespace

ClassDriver::~ClassDriver() { close(); }

ViStatus ClassDriver::open(const char* optionString, ViInt32 languageIndex) {
  // A second open on a live session is refused rather than dropping the handle.
  if (vi_ != 0) return qvivi::kErrorBadOption;
  ViSession vi = 0;
  ViStatus status = Ivi_SpecificDriverNew(kPluginName, optionString, &vi);
  if (status < 0) return status;
  // The handle is kept before the attribute writes, so a failure in them still leaves a session
  // for close to dispose.
  vi_ = vi;
  // The model the framework read from the instrument.
  status = Ivi_SetAttributeViString(vi, "", kAttrInstrumentModel, kOptionDriver, modelName.c_str());
  if (status < 0) return status;
  // Without a language index, the result is the status of the model write.
  if (languageIndex >= 0) {
    status = Ivi_AddAttributeViInt32(vi, kAttrLanguage, "TARVIX_ATTR_LANGUAGE_INDEX", languageIndex, 0,
                                     nullptr, nullptr, nullptr);
  }
  return status;
}

ViStatus ClassDriver::makeMeAScope(ViInt32 productCode) {
  if (vi_ == 0) return qvivi::kErrorInvalidSession;
  // The plug-in is loaded only on the first call and reused afterwards, also across close and
  // reopen.
  if (plugin_ == nullptr) {
    qverr::OwnedStatus status;
    plugin_ = qvdynlib_load(kPluginName, status.status);
    if (plugin_ == nullptr) return qvivi::kErrorCannotLoadEngine;
  }
  const ViStatus status = call("MakeMeAScope", vi_, static_cast<void*>(nullptr), productCode, ViBoolean{0});
  // Warnings count as bound too; this flag decides whether close calls TarvixSub_IviClose.
  bound_ = status >= 0;
  return status;
}

ViStatus ClassDriver::init(const char* resource, ViBoolean reset) {
  // The resource the framework opens, as a framework records it before the driver initializes.
  const ViStatus status = Ivi_SetAttributeViString(vi_, "", kAttrResourceDescriptor, kOptionDriver,
                                                   resource != nullptr ? resource : "");
  if (status < 0) return status;
  // A null resource is recorded as an empty string but passed on to the export as null.
  return call("TarvixSub_IviInit", resource, ViBoolean{0}, reset, vi_);
}

void* ClassDriver::symbol(const char* name) const {
  if (plugin_ == nullptr || name == nullptr) return nullptr;
  qverr::OwnedStatus status;
  return qvdynlib_getSymbol(plugin_, name, status.status);
}

ErrorInfo ClassDriver::errorInfo() const {
  ErrorInfo info;
  ViChar elaboration[256] = {};
  Ivi_GetErrorInfo(vi_, &info.primary, &info.secondary, elaboration);
  info.elaboration = elaboration;
  return info;
}

ViStatus ClassDriver::close() {
  ViStatus status = 0;
  // The close export's failure wins over a dispose failure: close -1 and dispose -2 give -1.
  if (bound_) status = call("TarvixSub_IviClose", vi_);
  bound_ = false;
  // Clearing both the flag and the handle makes a repeated close, such as the destructor's, return
  // 0 without calling anything.
  if (vi_ != 0) {
    const ViStatus disposed = Ivi_Dispose(vi_);
    if (status >= 0 && disposed < 0) status = disposed;
    vi_ = 0;
  }
  // The plug-in stays loaded, as a framework keeps its drivers for the process.
  return status;
}

}  // namespace classdriver

namespace classdriver_test {

void setModelName(const char* name) { classdriver::modelName = name != nullptr ? name : "7391"; }

void setPluginLoadName(const char* replacement) {
  if (replacement != nullptr) {
    qvdynlib_setLoadOverride("Tarvix7391", replacement);
  } else {
    // A null replacement clears every load override, not just the plug-in's.
    qvdynlib_clearLoadOverrides();
  }
}

}  // namespace classdriver_test
