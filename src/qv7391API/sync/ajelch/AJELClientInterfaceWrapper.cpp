/*
 * Routes each operation to its entry in the function table through one template that decides
 * whether the entry may be called. The constructor creates the initializer with a reference to
 * functions_, and the initializer loads the library and fills the table before any operation runs.
 * functions_ is declared before initializer_, so it already exists when the initializer writes it.
 * Each operation passes the caller's status last and returns the entry's result or a
 * value-initialised default.
 */
#include "ajelch/AJELClientInterfaceWrapper.h"

#include <type_traits>

#include "ajelch/AJELClientFunctionsInitializer.h"
#include "errors/Status.h"

namespace ajel_wrapper {

AJELClientInterfaceWrapperImpl::AJELClientInterfaceWrapperImpl()
    : initializer_(std::make_unique<AJELClientFunctionsInitializerImpl>(functions_)) {}

// Defined here, where AJELClientFunctionsInitializer is complete, so the unique_ptr can delete it.
AJELClientInterfaceWrapperImpl::~AJELClientInterfaceWrapperImpl() = default;

template <class Entry, class... Args>
auto AJELClientInterfaceWrapperImpl::call(Entry entry, qverr::Status* status, Args... args) {
  using Result = std::invoke_result_t<Entry, Args..., qverr::Status*>;
  // A null status, or one already holding a negative code, skips the call and leaves the status
  // unchanged; a zero or positive code does not stop it.
  if (status == nullptr || status->code < 0) return Result();
  // One missing entry point disables them all: the library is not the one we were built for.
  if (!initializer_->checkLoaded(status) || entry == nullptr) return Result();
  // The status goes after the forwarded arguments, matching the entry-point signatures.
  return entry(args..., status);
}

void AJELClientInterfaceWrapperImpl::registerSession(uint32_t key, uint32_t version, uint32_t version2,
                                                     void* primaryBlock, void* secondaryBlock, void* reserved,
                                                     qverr::Status* status) {
  call(functions_.registerSession, status, key, version, version2, primaryBlock, secondaryBlock, reserved);
}

uint32_t AJELClientInterfaceWrapperImpl::registerSessionGetKey(uint32_t version, uint32_t version2,
                                                               void* primaryBlock, void* secondaryBlock,
                                                               void* reserved, qverr::Status* status) {
  return call(functions_.registerSessionGetKey, status, version, version2, primaryBlock, secondaryBlock,
              reserved);
}

void AJELClientInterfaceWrapperImpl::unregisterSession(uint32_t key, qverr::Status* status) {
  // Nothing is returned, so the caller learns of failure only from the status.
  call(functions_.unregisterSession, status, key);
}

bool AJELClientInterfaceWrapperImpl::getRefTimestamp(uint32_t referenceKey, uint32_t record,
                                                     uint64_t* numerator, uint64_t* denominator,
                                                     qverr::Status* status) {
  return call(functions_.getRefTimestamp, status, referenceKey, record, numerator, denominator);
}

void AJELClientInterfaceWrapperImpl::registerRemoteSession(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                                           void* p, void* q, qverr::Status* status) {
  call(functions_.registerRemoteSession, status, a, b, c, d, p, q);
}

void AJELClientInterfaceWrapperImpl::unregisterRemoteSession(uint32_t a, qverr::Status* status) {
  call(functions_.unregisterRemoteSession, status, a);
}

void AJELClientInterfaceWrapperImpl::getServerSessionFromRemoteClientSession(uint32_t a, void* p,
                                                                             qverr::Status* status) {
  call(functions_.getServerSessionFromRemoteClientSession, status, a, p);
}

void AJELClientInterfaceWrapperImpl::getRemoteClientSessionFromServerSession(uint32_t a, void* p,
                                                                             qverr::Status* status) {
  call(functions_.getRemoteClientSessionFromServerSession, status, a, p);
}

}  // namespace ajel_wrapper
