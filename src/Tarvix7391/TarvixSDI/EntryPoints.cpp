// The three entry points the class driver binds a session with besides the TarvixSub_* table.
#include <Tarvix7391.h>

#include <memory>
#include <new>

#include "TarvixSDI/SDI.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "ivibinding/DriverAttributes.h"
#include "platform/Export.h"
#include "plugin/ExportFrame.h"
#include "plugin/PluginStatus.h"

using tarvixcommon::kErrorInvalidSession;
using tarvixcommon::kErrorOutOfMemory;
using tarvixcommon::recordStatus;
using tarvixcommon::StatusChain;

namespace {

constexpr ViInt32 kFlagsHidden = 0x18;
constexpr ViInt32 kFlagsNotWritable = 0x4;
constexpr ViInt32 kDeviceStatusBit = 0x10;

// Builds the client and its session object, registers the attributes the driver reads later, and
// stores the session pointer in the class-pointer attribute. The unique_ptrs free both objects on
// every early return.
ViStatus makeSession(ViSession vi, ViInt32 productCode) {
  std::unique_ptr<tarvixsdi::tSDI> client(new (std::nothrow) tarvixsdi::tSDI);
  if (!client) {
    recordStatus(vi, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
  std::unique_ptr<tarvixsdi::tSDIBaseImpl> session(new (std::nothrow) tarvixsdi::tSDIBaseImpl(client));
  if (!session) {
    recordStatus(vi, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
  // A failure leaves the attributes already added; the objects go.
  StatusChain chain;
  // The || chain stops at the first add that fails, so later attributes are not added once one
  // fails.
  if (!chain.add(Ivi_AddAttributeViInt32(vi, TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DAQ_DEVICE_ID), 0,
                                         kFlagsHidden, nullptr, nullptr, nullptr)) ||
      !chain.add(Ivi_AddAttributeViInt32(vi, TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_PRODUCT_CODE), productCode,
                                         kFlagsNotWritable, nullptr, nullptr, nullptr)) ||
      !chain.add(Ivi_AddAttributeViAddr(vi, TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CPP_CLASS_PTR), nullptr,
                                        kFlagsHidden, nullptr, nullptr)) ||
      !chain.add(Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                                        static_cast<tarvixcommon::cTarvixBase*>(session.get())))) {
    return chain.result();
  }
  // Ownership passes to the class-pointer attribute only after it holds the pointer, so a failed
  // set above still frees the session.
  session.release();
  return chain.result();
}

}  // namespace

// Any exception is turned into a reported status here, so none crosses the C entry point.
QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean) {
  try {
    return makeSession(vi, productCode);
  } catch (...) {
    return tarvixcommon::reportException(vi);
  }
}

// Only ORs the bit into the caller's value, so the other bits stay as the caller set them. The
// session and the second argument are not read.
QV_EXTERN_C ViStatus getDeviceStatus(ViSession, ViInt32, ViInt32* deviceStatus) {
  if (deviceStatus == nullptr) return tarvixcommon::kErrorNullPointer;
  *deviceStatus |= kDeviceStatusBit;
  return 0;
}

QV_EXTERN_C ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset,
                                                     ViSession vi, ViConstString bitfilePath) {
  return tarvixcommon::callInitializing(vi, [&](tarvixcommon::cTarvixBase& object) -> ViStatus {
    // callInitializing hands over the stored object, and the dynamic_cast rejects any object that
    // is not a tSDIBaseImpl.
    auto* session = dynamic_cast<tarvixsdi::tSDIBaseImpl*>(&object);
    if (session == nullptr) {
      recordStatus(vi, kErrorInvalidSession);
      return kErrorInvalidSession;
    }
    return session->IviInitWithExtensions(resourceName, idQuery, reset, vi, bitfilePath);
  });
}
