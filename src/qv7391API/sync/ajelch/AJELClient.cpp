/*
 * Builds the callback blocks for a scope session and hands them to the synchronization library
 * through the interface wrapper, keeping the session key the library works with. The constructor
 * fills the primary block with the lock functions, the session number and one pair per given
 * object, and the secondary block with the timestamp adjuster's pair; registration passes both
 * blocks by address. Every operation first asks wrapper() for the wrapper, which throws when its
 * allocation failed. Library errors in the status become exceptions, except on unregistration,
 * whose status is dropped.
 */
#include "ajelch/AJELClient.h"

#include <new>

#include "ajelch/AJELClientInterfaceWrapper.h"
#include "ajelch/MtickSessionInterfaces.h"
#include "errors/Exception.h"
#include "errors/Status.h"

namespace ajelch {

namespace {

// Both version arguments of every registration use this value.
constexpr uint32_t kInterfaceVersion = 0x1000000;

template <class Object>
AJELCallbackPair pairOf(Object* object, const void* functions) {
  // A null object yields a value-initialised pair instead of a table with a null context; the
  // table pointer comes first and the object second.
  return object != nullptr ? AJELCallbackPair{functions, object} : AJELCallbackPair{};
}

}  // namespace

AJELClientImpl::AJELClientImpl(MtickAdjustment* adjustment, MtickAttributeController* attributeController,
                               MtickController* controller, MtickDriverClient* driverClient, void*, void*,
                               MtickTimestampAdjuster* timestampAdjuster,
                               qvsdo::LockFunctionPair lockFunctions, uint32_t iviSession)
    : lockFunctions_(lockFunctions) {
  try {
    // On bad_alloc wrapper_ stays null and the client is still made.
    wrapper_ = std::make_unique<ajel_wrapper::AJELClientInterfaceWrapperImpl>();
  } catch (const std::bad_alloc&) {
    // Every operation reports the missing wrapper.
  }
  // The lock context is the session number widened into a pointer; the functions point at the
  // member copy, which lives as long as this client.
  primary_.lock = {&lockFunctions_, reinterpret_cast<void*>(static_cast<uintptr_t>(iviSession))};
  primary_.attributeController = pairOf(attributeController, &kAttributeControllerFunctions);
  primary_.controller = pairOf(controller, &kControllerFunctions);
  primary_.driverClient = pairOf(driverClient, &kDriverClientFunctions);
  primary_.adjustment = pairOf(adjustment, &kAdjustmentFunctions);
  secondary_.timestampAdjuster = pairOf(timestampAdjuster, &kTimestampAdjusterFunctions);
}

AJELClientImpl::~AJELClientImpl() {
  // Skipped without a wrapper, because unregisterSession would throw from wrapper() inside the
  // destructor.
  if (wrapper_ != nullptr) unregisterSession();
}

ajel_wrapper::AJELClientInterfaceWrapper& AJELClientImpl::wrapper() {
  if (wrapper_ == nullptr) {
    qverr::Exception error;
    // Thrown by every operation, getSessionKey included, once the constructor could not allocate
    // the wrapper.
    qverr_setCodeWithLocation(&error.status(), -250156, {"ajelch/AJELClientImpl", 316, qverr_kComponent});
    throw error;
  }
  return *wrapper_;
}

uint32_t AJELClientImpl::registerSessionGetKey() {
  ajel_wrapper::AJELClientInterfaceWrapper& w = wrapper();
  qverr::OwnedStatus local;
  // key_ is overwritten before the status check; when the wrapper did not call the library it is
  // 0, which unregisterSession treats as not registered.
  key_ = w.registerSessionGetKey(kInterfaceVersion, kInterfaceVersion, &primary_, &secondary_, nullptr,
                                 &local.status);
  qverr_throwIfStatusError(local.status);
  return key_;
}

void AJELClientImpl::registerSession(uint32_t key) {
  ajel_wrapper::AJELClientInterfaceWrapper& w = wrapper();
  // Stored first: a failed registration is still unregistered later.
  key_ = key;
  qverr::OwnedStatus local;
  w.registerSession(key, kInterfaceVersion, kInterfaceVersion, &primary_, &secondary_, nullptr,
                    &local.status);
  qverr_throwIfStatusError(local.status);
}

void AJELClientImpl::unregisterSession() {
  ajel_wrapper::AJELClientInterfaceWrapper& w = wrapper();
  // Zero means nothing is registered, so a second call does nothing.
  if (key_ == 0) return;
  qverr::OwnedStatus discarded;
  // The status is dropped so that the destructor can call this without throwing.
  w.unregisterSession(key_, &discarded.status);
  // Reset whatever the outcome, so the key is never unregistered twice.
  key_ = 0;
}

uint32_t AJELClientImpl::getSessionKey() {
  // Called only for its check, so a client without a wrapper throws here too.
  wrapper();
  return key_;
}

bool AJELClientImpl::getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                                     uint64_t* denominator) {
  ajel_wrapper::AJELClientInterfaceWrapper& w = wrapper();
  qverr::OwnedStatus local;
  // The bool is returned only when the status carries no error.
  const bool delivered = w.getRefTimestamp(referenceKey, record, numerator, denominator, &local.status);
  qverr_throwIfStatusError(local.status);
  return delivered;
}

}  // namespace ajelch
