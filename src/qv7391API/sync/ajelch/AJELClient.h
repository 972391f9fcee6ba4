// A scope session's client of the synchronization library: registers the session with its callback
// blocks and asks for the time stamps of a reference session's records.
#pragma once

#include <cstdint>
#include <memory>

#include "ajelch/AJELCallbackBlocks.h"
#include "qvsdo/mtick/clientLockController.h"

namespace ajel_wrapper {
class AJELClientInterfaceWrapper;
}

namespace ajelch {

class MtickAdjustment;
class MtickController;
class MtickDriverClient;
class MtickTimestampAdjuster;

// Failures are thrown as qverr::Exception, except by unregisterSession.
class AJELClient {
 public:
  virtual ~AJELClient() = default;
  virtual uint32_t registerSessionGetKey() = 0;
  virtual void registerSession(uint32_t key) = 0;
  virtual void unregisterSession() = 0;
  virtual uint32_t getSessionKey() = 0;
  virtual bool getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                               uint64_t* denominator) = 0;
};

class AJELClientImpl : public AJELClient {
 public:
  // The objects belong to the session and outlive the client; a null one leaves its pair empty. The
  // two unnamed pointers are not read. A missing library does not make construction fail.
  AJELClientImpl(MtickAdjustment* adjustment, MtickAttributeController* attributeController,
                 MtickController* controller, MtickDriverClient* driverClient, void*, void*,
                 MtickTimestampAdjuster* timestampAdjuster, qvsdo::LockFunctionPair lockFunctions,
                 uint32_t iviSession);
  ~AJELClientImpl() override;
  AJELClientImpl(const AJELClientImpl&) = delete;
  AJELClientImpl& operator=(const AJELClientImpl&) = delete;

  uint32_t registerSessionGetKey() override;
  void registerSession(uint32_t key) override;
  void unregisterSession() override;
  uint32_t getSessionKey() override;
  bool getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                       uint64_t* denominator) override;

  const AJELPrimaryCallbacks& primaryCallbacks() const { return primary_; }
  const AJELSecondaryCallbacks& secondaryCallbacks() const { return secondary_; }

 private:
  ajel_wrapper::AJELClientInterfaceWrapper& wrapper();

  uint32_t key_ = 0;
  AJELPrimaryCallbacks primary_;
  AJELSecondaryCallbacks secondary_;
  qvsdo::LockFunctionPair lockFunctions_;
  std::unique_ptr<ajel_wrapper::AJELClientInterfaceWrapper> wrapper_;
};

}  // namespace ajelch
